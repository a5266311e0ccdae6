#pragma once
// Banner and interstitial ids of a mobile ad network the host build does not use; it keeps
// them and shows nothing.
#include <string>

#include "platform/scene/scene.h"

namespace bs {

class BannerAdHandler : public Component {
    BS_COMPONENT(BannerAdHandler, Component)
public:
    bool AlreadyInitialized = false;
    std::string Banner_AD_ID;
    std::string Interstitial_AD_ID;

    static void Describe(TypeBuilder<BannerAdHandler>& t);
    /// Keeps both ids unless already initialised; initialised only with interstitials in use.
    void Initialize(const std::string& banner_id, const std::string& interstitial_id, bool useInterstitial);
    void ShowBanner(int /*position*/) {}
    void HideBanner() {}
    void ShowInterstitial() {}
    void PrecacheNextInterstitial() {}
};

}  // namespace bs
