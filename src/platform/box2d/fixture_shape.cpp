#include "platform/box2d/fixture_shape.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/box2d/collider_record.h"
#include "platform/box2d/layer_matrix.h"
#include "platform/box2d/placement_chain.h"

namespace bs::box2d {

namespace {
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(a)); }
}  // namespace

FixtureShape FixtureShape::For(const ColliderRecord& record, const Placement& collider, const Placement* body,
                               uint16_t layerMask) {
    const Collider2D& c = *record.collider;
    FixtureShape s;
    Vector2 scale = collider.scale;
    Vector2 offset{c.offset.x * scale.x, c.offset.y * scale.y};
    if (body) {
        Vector2 worldCenter = collider.position + RotateDegrees(offset, collider.rotation);
        s.center = RotateDegrees(worldCenter - body->position, -body->rotation);
        s.angle = (collider.rotation - body->rotation) * kDegToRad;
    } else {
        s.center = offset;  // the own body sits at the object with its rotation
    }
    if (record.circle) {
        s.circle = true;
        s.radius = record.circle->radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    } else if (record.box) {
        s.halfSize = {std::fabs(record.box->size.x * scale.x) * 0.5f, std::fabs(record.box->size.y * scale.y) * 0.5f};
    }
    s.sensor = c.isTrigger;
    s.friction = c.friction;
    s.restitution = c.bounciness;
    s.category = LayerMatrix::Category(c.gameObject().layer);
    s.mask = layerMask;
    return s;
}

bool FixtureShape::Degenerate() const {
    if (circle) return !(radius * 2.0f >= b2_linearSlop);
    return !(halfSize.x * 2.0f >= b2_linearSlop && halfSize.y * 2.0f >= b2_linearSlop);
}

bool FixtureShape::SameAs(const FixtureShape& o) const {
    return circle == o.circle && Near(center.x, o.center.x) && Near(center.y, o.center.y) && Near(angle, o.angle) &&
           Near(halfSize.x, o.halfSize.x) && Near(halfSize.y, o.halfSize.y) && Near(radius, o.radius) &&
           sensor == o.sensor && friction == o.friction && restitution == o.restitution && category == o.category &&
           mask == o.mask;
}

b2Fixture* FixtureShape::Create(b2Body& body, ColliderRecord& record) const {
    b2PolygonShape box;
    b2CircleShape round;
    b2FixtureDef def;
    if (circle) {
        round.m_p.Set(center.x, center.y);
        round.m_radius = radius;
        def.shape = &round;
    } else {
        box.SetAsBox(halfSize.x, halfSize.y, b2Vec2(center.x, center.y), angle);
        def.shape = &box;
    }
    def.friction = friction;
    def.restitution = restitution;
    def.restitutionThreshold = Physics2D::kRestitutionThreshold;
    // Mass is overridden per body anyway; densities only place the centre of mass.
    def.density = sensor ? 0.0f : 1.0f;
    def.isSensor = sensor;
    def.filter.categoryBits = category;
    def.filter.maskBits = mask;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&record);
    return body.CreateFixture(&def);
}

}  // namespace bs::box2d
