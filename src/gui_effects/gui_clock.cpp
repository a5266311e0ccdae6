#include "gui_effects/gui_clock.h"

#include "gui_effects/gui_canvas.h"

namespace bs {

bool GUIClock::Unscaled(const Component& c) {
    const GUICanvas* canvas = c.GetComponentInParent<GUICanvas>();
    return canvas && canvas->unscaledTime;
}

float GUIClock::DeltaTime(const Component& c) { return Unscaled(c) ? Time::unscaledDeltaTime() : Time::deltaTime(); }

Routine GUIClock::Wait(bool unscaled, float seconds) {
    if (!unscaled) {
        co_await WaitForSeconds{seconds};
        co_return;
    }
    // The same tolerance as the scheduler's, so six frames of 1/60 s make 0.1 s.
    double elapsed = 0;
    do {
        co_await WaitForNextFrame{};
        elapsed += Time::unscaledDeltaTime();
    } while (elapsed + 1e-9 < seconds);
}

}  // namespace bs
