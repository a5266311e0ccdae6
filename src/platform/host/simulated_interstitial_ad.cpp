#include "platform/host/simulated_interstitial_ad.h"

#include "platform/host/simulated_host.h"

namespace bs {

void SimulatedInterstitialAd::Load() {
    SimulatedHost* host = SimulatedHost::instance();
    if (!host) return;
    auto self = shared_from_this();
    if (host->settings().ads == AdsMode::fail) {
        host->Post([self] {
            // Handlers may subscribe more handlers: walk a copy.
            auto handlers = self->errorHandlers_;
            for (auto& h : handlers)
                if (h) h(1004, "no ad to show");
        });
        return;
    }
    loaded_ = true;
    host->Post([self] {
        auto handlers = self->loadHandlers_;
        for (auto& h : handlers)
            if (h) h();
    });
}

void SimulatedInterstitialAd::Show() {
    SimulatedHost* host = SimulatedHost::instance();
    if (!host || !IsLoaded()) return;
    shown_ = true;
    auto overlay = std::make_shared<SimulatedHost::Overlay>();
    overlay->kind = HostOverlayView::Kind::interstitial;
    overlay->length = host->settings().interstitialCloseSeconds;
    auto self = shared_from_this();
    overlay->onClose = [self](bool) {
        auto handlers = self->closeHandlers_;
        for (auto& h : handlers)
            if (h) h();
    };
    host->Present(overlay);
}

}  // namespace bs
