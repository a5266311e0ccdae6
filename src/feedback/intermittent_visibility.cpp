#include "feedback/intermittent_visibility.h"

#include "settings/settings.h"

#include "gui_effects/gui_clock.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(IntermittentVisibility)

void IntermittentVisibility::Describe(TypeBuilder<IntermittentVisibility>& t) {
    auto seconds = [](float s) { return s >= 0 ? std::string() : std::string("seconds must not be negative"); };
    t.Field("visibleDuration", &IntermittentVisibility::visibleDuration, seconds)
        .Field("hiddenDuration", &IntermittentVisibility::hiddenDuration, seconds)
        .Shown("originalAlpha", &IntermittentVisibility::originalAlpha);
}

void IntermittentVisibility::Awake() {
    canvasRenderer = GetComponent<Graphic>();
    originalAlpha = canvasRenderer ? canvasRenderer->GetAlpha() : 1.0f;
}

void IntermittentVisibility::OnEnable() { StartRoutine(StartEffect()); }

Routine IntermittentVisibility::StartEffect() {
    for (;;) {
        if (Settings::ReduceMotion()) {
            // No blinking: shown as it rests.
            if (Graphic* g = canvasRenderer.get()) g->SetAlpha(originalAlpha);
            co_await WaitForNextFrame{};
            continue;
        }
        co_await GUIClock::Wait(GUIClock::Unscaled(*this), visibleDuration);
        if (Graphic* g = canvasRenderer.get()) g->SetAlpha(0);
        co_await GUIClock::Wait(GUIClock::Unscaled(*this), hiddenDuration);
        if (Graphic* g = canvasRenderer.get()) g->SetAlpha(originalAlpha);
    }
}

}  // namespace bs
