#include "platform/box2d/waiting_home.h"

#include "platform/box2d/body_record.h"

namespace bs::box2d {

void WaitingHome::Take(BodyRecord& body, const Motion& motion) { body.waiting = motion; }
BodyHome::Motion WaitingHome::Release(BodyRecord& body) { return body.waiting; }

Vector2 WaitingHome::Velocity(const BodyRecord& body) const { return body.waiting.velocity; }
void WaitingHome::SetVelocity(BodyRecord& body, Vector2 v) { body.waiting.velocity = v; }
float WaitingHome::AngularVelocity(const BodyRecord& body) const { return body.waiting.angularVelocity; }
void WaitingHome::SetAngularVelocity(BodyRecord& body, float w) { body.waiting.angularVelocity = w; }
BodyHome::Pose WaitingHome::PoseOf(const BodyRecord& body) const { return {body.waiting.position, body.waiting.angle}; }

void WaitingHome::Place(BodyRecord& body, const Placement& placement, float angle) {
    body.waiting.position = placement.position;
    body.waiting.angle = angle;
}

}  // namespace bs::box2d
