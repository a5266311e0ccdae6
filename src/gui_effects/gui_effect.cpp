#include "gui_effects/gui_effect.h"

#include "settings/settings.h"

#include "gui_effects/gui_clock.h"
#include "gui_effects/gui_motion.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(GUIEffect)

GUIEffect::~GUIEffect() = default;

void GUIEffect::Describe(TypeBuilder<GUIEffect>& t) {
    t.Field("secondsToWaitToStart", &GUIEffect::secondsToWaitToStart,
            [](float s) { return s >= 0 ? std::string() : std::string("seconds must not be negative"); })
        .Check("rect", [](const GUIEffect& e) { return GUIMotion::NeedsOwnRect(e); })
        .Shown("isExecuting", &GUIEffect::isExecuting_)
        .Shown("isFinished", &GUIEffect::isFinished_);
}

void GUIEffect::Initialize() { setRect(getRect()); }

RectTransform* GUIEffect::getRect() { return GetComponent<RectTransform>(); }

Routine GUIEffect::startEffect() {
    co_await GUIClock::Wait(GUIClock::Unscaled(*this), secondsToWaitToStart);
    RoutineHandle body = StartRoutine(effect());
    co_await body;
}

Routine GUIEffect::effect() { co_await WaitForNextFrame{}; }

Routine GUIEffect::WaitOneFrame() { co_await WaitForNextFrame{}; }

void GUIEffect::Update() {
    if (isExecuting_) EffectUpdate();
}

void GUIEffect::OnDisable() { isExecuting_ = false; }

float GUIEffect::FrameTime() const {
    // With motion reduced every motion covers its whole way in one step: screens come and go
    // at rest.
    return Settings::ReduceMotion() ? kReducedMotionStep : GUIClock::DeltaTime(*this);
}

}  // namespace bs
