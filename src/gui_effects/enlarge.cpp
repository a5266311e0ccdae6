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
        setIsExecuting(false);
            setIsFinished(true);
    }
}

}  // namespace bs
