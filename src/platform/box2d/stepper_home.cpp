#include "platform/box2d/stepper_home.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/box2d/b2_conversions.h"
#include "platform/box2d/body_record.h"
#include "platform/box2d/collider_record.h"
#include "platform/physics/physics2d.h"

namespace bs::box2d {

namespace {

// The centre of mass Box2D gives a body whose one fixture is this circle, in the body's frame,
// by the same float steps (b2Body::ResetMassData), so a ball's centre is where Box2D's would be.
b2Vec2 CenterOfMass(const FixtureShape& shape) {
    b2CircleShape circle;
    circle.m_p.Set(shape.center.x, shape.center.y);
    circle.m_radius = shape.radius;
    b2MassData data;
    circle.ComputeMass(&data, 1.0f);
    b2Vec2 center = b2Vec2_zero;
    center += data.mass * data.center;
    center *= 1.0f / data.mass;
    return center;
}

}  // namespace

void StepperHome::Take(BodyRecord& body, const Motion& motion) {
    const b2Vec2 local = CenterOfMass(body.colliders.front()->shape);
    body.localCenter = FromB2(local);
    sweep::SweptBall ball;
    ball.center = FromB2(b2Mul(b2Transform(ToB2(motion.position), b2Rot(motion.angle)), local));
    ball.velocity = motion.velocity;
    ball.angle = motion.angle;
    ball.angularVelocity = motion.angularVelocity;
    Fill(body, ball);
    body.slot = stepper_.Add(std::move(ball));
}

BodyHome::Motion StepperHome::Release(BodyRecord& body) {
    const sweep::SweptBall& ball = stepper_.at(body.slot);
    Motion motion{PoseOf(body).position, ball.angle, ball.velocity, ball.angularVelocity};
    if (void* moved = stepper_.Remove(body.slot)) static_cast<BodyRecord*>(moved)->slot = body.slot;
    body.slot = BodyRecord::kNoSlot;
    return motion;
}

void StepperHome::Refit(const BodyRecord& body) { Fill(body, stepper_.at(body.slot)); }

void StepperHome::Fill(const BodyRecord& body, sweep::SweptBall& ball) const {
    const ColliderRecord& c = *body.colliders.front();
    ball.radius = c.shape.radius;
    ball.mass = body.UsableMass();
    ball.invMass = 1.0f / ball.mass;
    ball.gravityScale = body.gravityScale;
    ball.linearDamping = std::max(0.0f, body.linearDrag);
    ball.angularDamping = std::max(0.0f, body.angularDrag);
    ball.restitution = c.shape.restitution;
    ball.category = c.shape.category;
    ball.mask = c.shape.mask;
    ball.body = const_cast<BodyRecord*>(&body);
    ball.collider = const_cast<ColliderRecord*>(&c);
}

Vector2 StepperHome::Velocity(const BodyRecord& body) const { return stepper_.at(body.slot).velocity; }
void StepperHome::SetVelocity(BodyRecord& body, Vector2 v) { stepper_.at(body.slot).velocity = v; }
float StepperHome::AngularVelocity(const BodyRecord& body) const { return stepper_.at(body.slot).angularVelocity; }
void StepperHome::SetAngularVelocity(BodyRecord& body, float w) { stepper_.at(body.slot).angularVelocity = w; }

BodyHome::Pose StepperHome::PoseOf(const BodyRecord& body) const {
    const sweep::SweptBall& ball = stepper_.at(body.slot);
    if (body.localCenter.x == 0 && body.localCenter.y == 0) return {ball.center, ball.angle};
    return {ball.center - FromB2(b2Mul(b2Rot(ball.angle), ToB2(body.localCenter))), ball.angle};
}

void StepperHome::Place(BodyRecord& body, const Placement& placement, float angle) {
    sweep::SweptBall& ball = stepper_.at(body.slot);
    const Vector2 now = PoseOf(body).position;
    if (placement.position.x == now.x && placement.position.y == now.y && angle == ball.angle) return;
    ball.angle = angle;
    ball.center = placement.position + RotateDegrees(body.localCenter, placement.rotation);
}

void StepperHome::AddForce(BodyRecord& body, Vector2 force) { stepper_.at(body.slot).force += force; }

void StepperHome::Step(float dt, Vector2 gravity, const sweep::ObstacleGrid& obstacles,
                       std::vector<sweep::SweptContact>& out) {
    stepper_.Step(dt, gravity, Physics2D::kRestitutionThreshold, obstacles, out);
}

}  // namespace bs::box2d
