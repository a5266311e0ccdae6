#pragma once
// A rewarded video of the simulated host: a full-screen overlay with a countdown.
#include <memory>

#include "platform/host/host_sdk.h"

namespace bs {

class SimulatedRewardedVideoAd : public RewardedVideoAd, public std::enable_shared_from_this<SimulatedRewardedVideoAd> {
public:
    explicit SimulatedRewardedVideoAd(RewardedVideoAdParams params) : params_(std::move(params)) {}
    /// In the "fail" mode the error callback follows at the next host step.
    void Load() override;
    /// Puts the video in front (behind any overlay already there); once only.
    void Show() override;

private:
    RewardedVideoAdParams params_;
    bool loaded_ = false;
    bool shown_ = false;
};

}  // namespace bs
