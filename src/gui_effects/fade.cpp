#include "gui_effects/fade.h"

#include "gui_effects/gui_motion.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(Fade)

Fade::~Fade() = default;

void Fade::Describe(TypeBuilder<Fade>& t) {
    t.Field("animationVelocity", &Fade::animationVelocity).Shown("originalAlpha", &Fade::originalAlpha);
}

void Fade::Awake() {
    canvasRenderer = GetComponent<Graphic>();
    originalAlpha = Alpha();
}

void Fade::OnEnable() {
    // An entrance keeps its element invisible from the moment it is switched on until it comes
    // in; an exit leaves the element at whatever opacity it shows.
    if (direction_ == Direction::in) SetAlpha(From());
}

void Fade::Start() { reset(); }

void Fade::reset() {
    SetAlpha(From());
    setIsExecuting(false);
    setIsFinished(false);
}

Routine Fade::startEffect() {
    setIsExecuting(true);
    setIsFinished(false);
    return WaitOneFrame();
}

void Fade::EffectUpdate() {
    SetAlpha(GUIMotion::MoveTowards(Alpha(), To(), animationVelocity * FrameTime()));
    if (Alpha() == To()) setIsExecuting(false);
}

void Fade::SetAlpha(float a) { GUIMotion::SetAlpha(canvasRenderer.get(), a); }

float Fade::Alpha() const { return GUIMotion::Alpha(canvasRenderer.get()); }

}  // namespace bs
