#include "platform/host/simulated_rewarded_video_ad.h"

#include "platform/host/simulated_host.h"

namespace bs {

void SimulatedRewardedVideoAd::Load() {
    SimulatedHost* host = SimulatedHost::instance();
    if (!host) return;
    if (host->settings().ads == AdsMode::fail) {
        auto self = shared_from_this();
        host->Post([self] {
            if (self->params_.errorCallback) self->params_.errorCallback(1004, "no ad to show");
        });
        return;
    }
    loaded_ = true;
}

void SimulatedRewardedVideoAd::Show() {
    SimulatedHost* host = SimulatedHost::instance();
    if (!host || !loaded_ || shown_) return;
    shown_ = true;
    auto overlay = std::make_shared<SimulatedHost::Overlay>();
    overlay->kind = HostOverlayView::Kind::rewardedVideo;
    overlay->length = host->settings().videoSeconds;
    auto self = shared_from_this();
    overlay->onClose = [self](bool watched) {
        if (self->params_.closeCallback) self->params_.closeCallback(watched, 0);
    };
    host->Present(overlay);
}

}  // namespace bs
