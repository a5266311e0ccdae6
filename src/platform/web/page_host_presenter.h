#pragma once
// The simulated host shown in the browser: the page draws its overlays, toasts and game panel
// card as its own elements above the canvas (host.js), so nothing of the host is drawn into the
// game's frame. The page's close buttons are taken at the host's step, so every callback still
// runs at its fixed point.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/host/host_presenter.h"

namespace bs {

class PageHostPresenter : public HostPresenter {
public:
    /// Takes the page's clicks since the last step.
    void BeginStep(SimulatedHost& host) override;
    /// Tells the page what is on screen now, when it changed.
    void Present(const SimulatedHost& host) override;
    void ToastShown(const std::string& text, float seconds) override;

    /// The page's close button of the overlay in front was clicked.
    void RequestClose() { closeRequested_ = true; }
    /// The page's close mark of the game panel card was clicked.
    void RequestPanelClose() { panelCloseRequested_ = true; }
    /// The page's icon of the card's game `index` was clicked.
    void RequestOpenGame(size_t index) { openGameRequests_.push_back(index); }

private:
    struct Shown {
        int kind = -1;  // HostOverlayView::Kind, -1 for none
        int seconds = 0;
        bool closable = false;
        bool panel = false;
        float panelLeft = 0, panelTop = 0;
        float toastBottom = 0;
        unsigned textsRevision = 0;  // the panel's words follow the language
        bool operator==(const Shown&) const = default;
    };
    // Hands the page the host's and the page's words in the language in use, when it changed.
    void SendTexts();
    Shown shown_;
    bool closeRequested_ = false, panelCloseRequested_ = false;
    std::vector<size_t> openGameRequests_;
    bool textsSent_ = false;
    unsigned textsRevision_ = 0;
};

}  // namespace bs
