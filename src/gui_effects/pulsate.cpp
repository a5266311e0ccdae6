#include "gui_effects/pulsate.h"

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
    if (!isExecuting()) return;
    // x decides the turning points; x and y move together as one value.
    Vector2 target = reachedMaxDilatation
                         ? Vector2{finalSize.x, finalSize.y}
                         : Vector2{finalSize.x + maxDilatationOffset, finalSize.y + maxDilatationOffset};
    Vector2 scale = Vector2::MoveTowards(transform().localScale().xy(), target, enlargmentVelocity * FrameTime());
    transform().setLocalScale({scale.x, scale.y, 0});
    if (scale.x != target.x) return;
    if (!reachedMaxDilatation) {
        reachedMaxDilatation = true;
    } else {
        reachedMaxDilatation = false;
    }
}

}  // namespace bs
