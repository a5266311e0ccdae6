#include "platform/box2d/body_record.h"

#include <string>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"

namespace bs::box2d {

Placement BodyRecord::CaptureChain(const GameObject& object) {
    chain.Capture(object, nullptr);
    hasParent = object.parent() != nullptr;
    if (!hasParent) return Placement::Of(object);
    parent = Placement::Of(*object.parent());
    return Placement::Within(object, parent);
}

float BodyRecord::UsableMass() const {
    if (mass > 0) return mass;
    Log::Error("Rigidbody2D on \"" + rigidbody->gameObject().path() + "\": mass " + std::to_string(mass) +
               " is not positive; using 1 kg");
    return 1;
}

}  // namespace bs::box2d
