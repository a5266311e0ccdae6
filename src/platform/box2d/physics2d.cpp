#include "platform/physics/physics2d.h"

#include <stdexcept>

#include "platform/box2d/physics_world.h"

namespace bs {

Physics2D::Physics2D() {
    Engine* engine = Engine::current();
    if (!engine) throw std::logic_error("Physics2D needs a running Engine");
    world_ = std::make_unique<box2d::PhysicsWorld>(engine->build());
}

Physics2D::~Physics2D() = default;

Physics2D* Physics2D::instance() {
    Engine* engine = Engine::current();
    return engine ? engine->module<Physics2D>() : nullptr;
}

void Physics2D::PhysicsStep(float dt) {
    if (dt > 0) world_->Step(dt);
}

Vector2 Physics2D::gravity() const { return world_->gravity(); }
void Physics2D::setGravity(Vector2 g) { world_->setGravity(g); }
bool Physics2D::LayersCollide(int layerA, int layerB) const { return world_->layers().Collide(layerA, layerB); }
std::optional<CastHit2D> Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                               int layer) const {
    return world_->CircleCast(origin, radius, direction, distance, layer);
}

int Physics2D::bodyCount() const { return world_->bodyCount(); }
int Physics2D::contactCount() const { return world_->contactCount(); }
int Physics2D::sweptBodyCount() const { return world_->sweptBodyCount(); }
void Physics2D::setStepThreads(int threads) { world_->setStepThreads(threads); }
int Physics2D::stepThreads() const { return world_->stepThreads(); }

}  // namespace bs
