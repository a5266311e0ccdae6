#include "ads/reward_ads.h"

namespace bs {

BS_REGISTER_COMPONENT(RewardAds)

void RewardAds::Describe(TypeBuilder<RewardAds>& t) {
    t.Field("coinsToIncreaseOnRewardVideo", &RewardAds::coinsToIncreaseOnRewardVideo)
        .Method("InitializeAdvertisement", &RewardAds::InitializeAdvertisement)
        .Method("ShowRewardedAd", &RewardAds::ShowRewardedAd);
}

}  // namespace bs
