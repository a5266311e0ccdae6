#include "ads/banner_ad_handler.h"

namespace bs {

BS_REGISTER_COMPONENT(BannerAdHandler)

void BannerAdHandler::Describe(TypeBuilder<BannerAdHandler>& t) {
    t.Field("AlreadyInitialized", &BannerAdHandler::AlreadyInitialized)
        .Field("Banner_AD_ID", &BannerAdHandler::Banner_AD_ID)
        .Field("Interstitial_AD_ID", &BannerAdHandler::Interstitial_AD_ID)
        .Method("HideBanner", &BannerAdHandler::HideBanner)
        .Method("ShowInterstitial", &BannerAdHandler::ShowInterstitial)
        .Method("PrecacheNextInterstitial", &BannerAdHandler::PrecacheNextInterstitial);
}

void BannerAdHandler::Initialize(const std::string& banner_id, const std::string& interstitial_id, bool useInterstitial) {
    if (AlreadyInitialized) return;
    Banner_AD_ID = banner_id;
    Interstitial_AD_ID = interstitial_id;
    if (useInterstitial) AlreadyInitialized = true;
}

}  // namespace bs
