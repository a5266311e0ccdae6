/*
 * Forwards the physics module's calls to the one backend it owns, adding only the lookup through
 * the running engine and a check on the step's length.
 */
#include "platform/physics/physics2d.h"

#include "platform/physics/physics_backend.h"

namespace bs {

// The constructor lives with the backend it makes (platform/box2d/physics2d.cpp).

Physics2D::~Physics2D() = default;

// The result can be null, so the components test it when they are enabled and stay unregistered in
// that case.
Physics2D* Physics2D::instance() {
    Engine* engine = Engine::current();
    return engine ? engine->module<Physics2D>() : nullptr;
}

void Physics2D::PhysicsStep(float dt) {
    // A dt of zero, below zero or NaN skips the whole step, deliveries included, because the
    // backend requires dt > 0.
    if (dt > 0) backend_->Step(dt);
}

Vector2 Physics2D::gravity() const { return backend_->gravity(); }
void Physics2D::setGravity(Vector2 g) { backend_->setGravity(g); }
bool Physics2D::LayersCollide(int layerA, int layerB) const { return backend_->LayersCollide(layerA, layerB); }
std::optional<CastHit2D> Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                               int layer) const {
    return backend_->CircleCast(origin, radius, direction, distance, layer);
}

int Physics2D::bodyCount() const { return backend_->bodyCount(); }
int Physics2D::contactCount() const { return backend_->contactCount(); }
int Physics2D::sweptBodyCount() const { return backend_->sweptBodyCount(); }
void Physics2D::setStepThreads(int threads) { backend_->setStepThreads(threads); }
int Physics2D::stepThreads() const { return backend_->stepThreads(); }

}  // namespace bs
