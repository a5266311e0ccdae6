#include "platform/desktop_host/desktop_rewarded_video_ad.h"

#include "platform/desktop_host/desktop_host.h"

namespace bs {

void DesktopRewardedVideoAd::Load() {
    DesktopHost* host = DesktopHost::instance();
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

void DesktopRewardedVideoAd::Show() {
    DesktopHost* host = DesktopHost::instance();
    if (!host || !loaded_ || shown_) return;
    shown_ = true;
    auto overlay = std::make_shared<DesktopHost::Overlay>();
    overlay->kind = HostOverlayView::Kind::rewardedVideo;
    overlay->length = host->settings().videoSeconds;
    auto self = shared_from_this();
    overlay->onClose = [self](bool watched) {
        if (self->params_.closeCallback) self->params_.closeCallback(watched, 0);
    };
    host->Present(overlay);
}

}  // namespace bs
