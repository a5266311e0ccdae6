#include "gui_effects/fade_out.h"

#include "game/execution_order.h"
#include "gui_effects/gui_motion.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(FadeOut)

void FadeOut::Describe(TypeBuilder<FadeOut>& t) {
    t.Field("animationVelocity", &FadeOut::animationVelocity).Shown("originalAlpha", &FadeOut::originalAlpha)
        .Order(ExecutionOrder::FadeOut);
}

void FadeOut::Awake() {
    canvasRenderer = GetComponent<Graphic>();
    originalAlpha = Alpha();
}

void FadeOut::Start() { reset(); }

void FadeOut::reset() {
    SetAlpha(originalAlpha);
    setIsExecuting(false);
    setIsFinished(false);
}

Routine FadeOut::startEffect() {
    setIsExecuting(true);
    setIsFinished(false);
    return WaitOneFrame();
}

void FadeOut::EffectUpdate() {
    SetAlpha(GUIMotion::MoveTowards(Alpha(), 0, animationVelocity * FrameTime()));
    if (Alpha() == 0) setIsExecuting(false);
}

void FadeOut::SetAlpha(float a) { GUIMotion::SetAlpha(canvasRenderer.get(), a); }

float FadeOut::Alpha() const { return GUIMotion::Alpha(canvasRenderer.get()); }

}  // namespace bs
