#include "platform/box2d/collider_record.h"

#include "platform/box2d/body_record.h"
#include "platform/scene/game_object.h"

namespace bs::box2d {

ColliderRecord::Fields ColliderRecord::ReadFields() const {
    Fields f;
    f.isTrigger = collider->isTrigger;
    f.offsetX = collider->offset.x;
    f.offsetY = collider->offset.y;
    f.friction = collider->friction;
    f.bounciness = collider->bounciness;
    if (box) {
        f.sizeX = box->size.x;
        f.sizeY = box->size.y;
    }
    if (circle) f.radius = circle->radius;
    f.layer = collider->gameObject().layer;
    return f;
}

b2Body* ColliderRecord::Body() const { return attached ? attached->body : ownBody; }

}  // namespace bs::box2d
