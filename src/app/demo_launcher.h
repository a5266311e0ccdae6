#pragma once
// Sets a body moving when the demo scene starts, and again when its button is pressed, so the
// demo shows a ball in flight without any game code.
#include "platform/scene/scene.h"

namespace bs {

class DemoLauncher : public Component {
    BS_COMPONENT(DemoLauncher, Component)
public:
    /// Velocity given to the body on its object, world units/s.
    Vector2 velocity{3, 4};
    /// Trigger entries seen so far (the demo's trigger reports here).
    int triggerCount = 0;

    static void Describe(TypeBuilder<DemoLauncher>& t);
    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    /// Bound to the demo's button: launches the body again.
    void Relaunch();
};

}  // namespace bs
