#include "app/demo_launcher.h"

#include "platform/physics/physics2d.h"

namespace bs {

BS_REGISTER_COMPONENT(DemoLauncher)

void DemoLauncher::Describe(TypeBuilder<DemoLauncher>& t) {
    t.Field("velocity", &DemoLauncher::velocity).Method("Relaunch", &DemoLauncher::Relaunch);
}

void DemoLauncher::Start() { Relaunch(); }

void DemoLauncher::OnTriggerEnter2D(Collider2D&) { ++triggerCount; }

void DemoLauncher::Relaunch() {
    if (auto* body = GetComponentInParent<Rigidbody2D>()) body->setVelocity(velocity);
}

}  // namespace bs
