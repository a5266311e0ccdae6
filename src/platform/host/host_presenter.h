#pragma once
// How the simulated host's overlays, toasts and game panel card reach the player: drawn into
// the game's frame on the desktop (desktop_host/), handed to the page as its own elements in
// the browser (web/). The rules (what is on screen, for how long, what a click does) are the
// host's; a presenter only shows them and hands in the clicks it takes itself.
#include <string>

namespace bs {

class SimulatedHost;

class HostPresenter {
public:
    virtual ~HostPresenter() = default;
    /// At the start of the host's step, before its timers and callbacks: clicks on the
    /// presenter's own elements go to the host here, so their callbacks run at that fixed point.
    virtual void BeginStep(SimulatedHost& host) { (void)host; }
    /// Each drawn frame, in the engine's render step: shows what the host has on screen now.
    virtual void Present(const SimulatedHost& host) = 0;
    /// A toast was just shown; it stays `seconds` of real time before it fades.
    virtual void ToastShown(const std::string& text, float seconds) {
        (void)text;
        (void)seconds;
    }
};

}  // namespace bs
