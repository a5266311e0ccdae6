#include "gui_effects/enlarge.h"

#include "gui_effects/gui_motion.h"

namespace bs {

BS_REGISTER_COMPONENT(Enlarge)

void Enlarge::Describe(TypeBuilder<Enlarge>& t) {
    t.Field("enlargmentVelocity", &Enlarge::enlargmentVelocity).Field("maxDilatationOffset", &Enlarge::maxDilatationOffset)
        .Shown("finalSize", &Enlarge::finalSize)
        .Shown("reachedMaxDilatation", &Enlarge::reachedMaxDilatation);
}

void Enlarge::Awake() { finalSize = transform().localScale(); }

void Enlarge::OnEnable() { transform().setLocalScale({0, 0, 0}); }

Routine Enlarge::startEffect() {
    transform().setLocalScale({0, 0, 0});
    reachedMaxDilatation = false;
    setIsFinished(false);
    setIsExecuting(true);
    return WaitOneFrame();
}

void Enlarge::Update() {
    if (!isExecuting()) return;
    if (!GUIMotion::ScaleTowardsSwell(transform(), finalSize, maxDilatationOffset, reachedMaxDilatation,
                                      enlargmentVelocity * FrameTime()))
        return;
    if (!reachedMaxDilatation) {
        reachedMaxDilatation = true;
    } else {
        setIsExecuting(false);
        setIsFinished(true);
    }
}

}  // namespace bs
