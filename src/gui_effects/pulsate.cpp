#include "gui_effects/pulsate.h"

#include "settings/settings.h"

#include "gui_effects/gui_motion.h"

namespace bs {

BS_REGISTER_COMPONENT(Pulsate)

void Pulsate::Describe(TypeBuilder<Pulsate>& t) {
    t.Field("enlargmentVelocity", &Pulsate::enlargmentVelocity).Field("maxDilatationOffset", &Pulsate::maxDilatationOffset)
        .Shown("finalSize", &Pulsate::finalSize)
        .Shown("reachedMaxDilatation", &Pulsate::reachedMaxDilatation);
}

void Pulsate::Awake() { finalSize = transform().localScale(); }

Routine Pulsate::startEffect() {
    reachedMaxDilatation = false;
    setIsFinished(false);
    setIsExecuting(true);
    return WaitOneFrame();
}

void Pulsate::Update() {
    // An endless motion: with motion reduced it stands still.
    if (!isExecuting() || Settings::ReduceMotion()) return;
    // Out and back again, endlessly.
    if (GUIMotion::ScaleTowardsSwell(transform(), finalSize, maxDilatationOffset, reachedMaxDilatation,
                                     enlargmentVelocity * FrameTime()))
        reachedMaxDilatation = !reachedMaxDilatation;
}

}  // namespace bs
