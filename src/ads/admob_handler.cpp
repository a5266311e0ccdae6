#include "ads/admob_handler.h"

namespace bs {

BS_REGISTER_COMPONENT(AdmobHandler)

void AdmobHandler::Describe(TypeBuilder<AdmobHandler>& t) {
    t.Field("AlreadyInitialized", &AdmobHandler::AlreadyInitialized)
        .Field("Banner_AD_ID", &AdmobHandler::Banner_AD_ID)
        .Field("Interstitial_AD_ID", &AdmobHandler::Interstitial_AD_ID)
        .Method("HideBanner", &AdmobHandler::HideBanner)
        .Method("ShowInterstitial", &AdmobHandler::ShowInterstitial)
        .Method("PrecacheNextInterstitial", &AdmobHandler::PrecacheNextInterstitial);
}

void AdmobHandler::Initialize(const std::string& banner_id, const std::string& interstitial_id, bool useInterstitial) {
    if (AlreadyInitialized) return;
    Banner_AD_ID = banner_id;
    Interstitial_AD_ID = interstitial_id;
    if (useInterstitial) AlreadyInitialized = true;
}

}  // namespace bs
