#include "platform/box2d/swept_obstacles.h"

#include <box2d/box2d.h>

#include "platform/box2d/collider_record.h"

namespace bs::box2d {

void SweptObstacles::Refresh(const std::vector<ColliderRecord*>& records, float dt) {
    placed_.clear();
    moving_ = false;
    for (ColliderRecord* rec : records) {
        const b2Body& body = *rec->fixture->GetBody();
        const b2Transform& xf = body.GetTransform();
        const FixtureShape& shape = rec->shape;
        sweep::Obstacle& o = rec->obstacle;
        o.kind = shape.circle ? sweep::Obstacle::Kind::Circle : sweep::Obstacle::Kind::Box;
        o.trigger = shape.sensor;
        o.category = shape.category;
        o.mask = shape.mask;
        b2Vec2 center = b2Mul(xf, b2Vec2(shape.center.x, shape.center.y));
        o.center = {center.x, center.y};
        b2Rot turn = b2Mul(xf.q, b2Rot(shape.angle));
        o.axis = {turn.c, turn.s};
        o.half = shape.halfSize;
        o.radius = shape.radius;
        o.restitution = shape.restitution;
        b2Vec2 v = body.GetLinearVelocityFromWorldPoint(center);
        o.velocity = {v.x, v.y};
        o.moving = v.x != 0 || v.y != 0;
        moving_ = moving_ || o.moving;
        o.id = rec->id;
        o.owner = rec;
        placed_.push_back(&o);
    }
    grid_.Build(placed_, dt);
    dt_ = dt;
}

}  // namespace bs::box2d
