#pragma once
// The coins a rewarded video pays on the game-over screen.
#include "platform/scene.h"

namespace bs {

class RewardAds : public Component {
    BS_COMPONENT(RewardAds, Component)
public:
    static inline RewardAds* instance = nullptr;
    int coinsToIncreaseOnRewardVideo = 80;

    static void Describe(TypeBuilder<RewardAds>& t);
    void InitializeAdvertisement() {}
    void ShowRewardedAd() {}

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace bs
