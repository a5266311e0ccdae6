#include "gui_effects/gui_element.h"

#include "settings/settings.h"

#include "gui_effects/gui_clock.h"
#include "gui_effects/gui_effect.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(GUIElement)

void GUIElement::Describe(TypeBuilder<GUIElement>& t) {
    t.Field("secondsToWaitToStart", &GUIElement::secondsToWaitToStart,
            [](float s) { return s >= 0 ? std::string() : std::string("seconds must not be negative"); })
        .Field("spawnEffects", &GUIElement::spawnEffects)
        .Field("disappearEffects", &GUIElement::disappearEffects);
}

void GUIElement::Awake() { canvasRenderer = GetComponent<Graphic>(); }

Routine GUIElement::spawn() {
    canvasRenderer = GetComponent<Graphic>();
    co_await GUIClock::Wait(GUIClock::Unscaled(*this), Settings::ReduceMotion() ? 0.0f : secondsToWaitToStart);
    // A copy: the list is scene data and may not change under the walk.
    std::vector<Ref<GUIEffect>> effects = spawnEffects;
    for (const Ref<GUIEffect>& fx : effects) {
        if (!fx) continue;
        fx->Initialize();
        RoutineHandle run = StartRoutine(fx->startEffect());
        co_await run;
    }
}

void GUIElement::disappear() {
    if (disappearEffects.empty()) {
        if (Graphic* g = canvasRenderer.get()) g->SetAlpha(0);
        return;
    }
    for (const Ref<GUIEffect>& fx : disappearEffects)
        if (fx) StartRoutine(fx->startEffect());
}

void GUIElement::OnDisable() {
    for (const Ref<GUIEffect>& fx : spawnEffects)
        if (fx) fx->reset();
    for (const Ref<GUIEffect>& fx : disappearEffects)
        if (fx) fx->reset();
}

}  // namespace bs
