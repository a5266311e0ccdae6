#include "gui_effects/fade_in.h"

#include "game/execution_order.h"
#include "gui_effects/gui_motion.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(FadeIn)

void FadeIn::Describe(TypeBuilder<FadeIn>& t) {
    t.Field("animationVelocity", &FadeIn::animationVelocity).Shown("originalAlpha", &FadeIn::originalAlpha)
        .Order(ExecutionOrder::FadeIn);
}

void FadeIn::Awake() {
    canvasRenderer = GetComponent<Graphic>();
    originalAlpha = Alpha();
}

void FadeIn::OnEnable() { SetAlpha(0); }

void FadeIn::Start() { reset(); }

void FadeIn::reset() {
    SetAlpha(0);
    setIsExecuting(false);
    setIsFinished(false);
}

Routine FadeIn::startEffect() {
    setIsExecuting(true);
    setIsFinished(false);
    return WaitOneFrame();
}

void FadeIn::EffectUpdate() {
    SetAlpha(GUIMotion::MoveTowards(Alpha(), originalAlpha, animationVelocity * FrameTime()));
    if (Alpha() == originalAlpha) setIsExecuting(false);
}

void FadeIn::SetAlpha(float a) { GUIMotion::SetAlpha(canvasRenderer.get(), a); }

float FadeIn::Alpha() const { return GUIMotion::Alpha(canvasRenderer.get()); }

}  // namespace bs
