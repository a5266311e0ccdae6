#pragma once
// An interstitial of the simulated host: an overlay that can be closed after a short wait.
#include <functional>
#include <memory>
#include <vector>

#include "platform/host/host_sdk.h"

namespace bs {

class SimulatedInterstitialAd : public InterstitialAd, public std::enable_shared_from_this<SimulatedInterstitialAd> {
public:
    /// The loaded event (or, in the "fail" mode, the failed event) follows at the next host step.
    void Load() override;
    /// Puts it in front (behind any overlay already there) when loaded; once only.
    void Show() override;
    bool IsLoaded() const override { return loaded_ && !shown_; }
    void OnLoad(std::function<void()> handler) override { loadHandlers_.push_back(std::move(handler)); }
    void OnClose(std::function<void()> handler) override { closeHandlers_.push_back(std::move(handler)); }
    void OnError(AdErrorCallback handler) override { errorHandlers_.push_back(std::move(handler)); }

private:
    std::vector<std::function<void()>> loadHandlers_, closeHandlers_;
    std::vector<AdErrorCallback> errorHandlers_;
    bool loaded_ = false;
    bool shown_ = false;
};

}  // namespace bs
