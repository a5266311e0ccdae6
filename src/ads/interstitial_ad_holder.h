#pragma once
// What one interstitial request keeps: the ad and the caller's two callbacks, read by the
// ad's event handlers.
#include <functional>
#include <memory>

#include "platform/host/host_sdk.h"

namespace bs {

struct InterstitialAdHolder {
    std::shared_ptr<InterstitialAd> m_InterAdIns;
    std::function<void()> closeCallBack;
    AdErrorCallback errorCallBack;
};

}  // namespace bs
