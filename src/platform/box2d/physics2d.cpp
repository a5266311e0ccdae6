// Physics2D's constructor: the build's one physics backend is this folder's PhysicsWorld.
#include "platform/physics/physics2d.h"

#include <stdexcept>

#include "platform/box2d/physics_world.h"

namespace bs {

Physics2D::Physics2D() {
    Engine* engine = Engine::current();
    if (!engine) throw std::logic_error("Physics2D needs a running Engine");
    backend_ = std::make_unique<box2d::PhysicsWorld>(engine->build());
}

}  // namespace bs
