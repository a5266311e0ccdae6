#include "gui_effects/fade_in.h"

#include "gui_effects/gui_motion.h"
#include "platform/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(FadeIn)

void FadeIn::Describe(TypeBuilder<FadeIn>& t) {
    t.Field("animationVelocity", &FadeIn::animationVelocity).Shown("originalAlpha", &FadeIn::originalAlpha);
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

void FadeIn::SetAlpha(float a) {
    if (Graphic* g = canvasRenderer.get()) g->SetAlpha(a);
}

float FadeIn::Alpha() const {
    const Graphic* g = canvasRenderer.get();
    return g ? g->GetAlpha() : 0.0f;
}

}  // namespace bs
