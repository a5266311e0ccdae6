#include "platform/box2d/placement_chain.h"

#include "platform/scene/game_object.h"

namespace bs::box2d {

Placement Placement::Of(const GameObject& object) {
    const Transform& t = object.transform;
    Vector3 lp = t.localPosition();
    Vector3 ls = t.localScale();
    const GameObject* parent = object.parent();
    if (!parent) return {lp.xy(), t.localRotation(), ls.xy()};
    return Within(object, Of(*parent));
}

Placement Placement::Within(const GameObject& object, const Placement& p) {
    const Transform& t = object.transform;
    Vector3 lp = t.localPosition();
    Vector3 ls = t.localScale();
    // Same rule as Transform::TransformPoint: scale by the parent's lossy scale, then rotate.
    Vector2 offset = RotateDegrees({lp.x * p.scale.x, lp.y * p.scale.y}, p.rotation);
    return {p.position + offset, p.rotation + t.localRotation(), {p.scale.x * ls.x, p.scale.y * ls.y}};
}

PlacementChain::Level PlacementChain::Read(const GameObject& object) {
    const Transform& t = object.transform;
    Vector3 p = t.localPosition();
    Vector3 s = t.localScale();
    return {&object, p.x, p.y, t.localRotation(), s.x, s.y};
}

void PlacementChain::Push(const Level& level) {
    if (count_ < kInline) near_[count_] = level;
    else far_.push_back(level);
    ++count_;
}

void PlacementChain::Capture(const GameObject& from, const GameObject* stop) {
    count_ = 0;
    far_.clear();
    for (const GameObject* o = &from; o && o != stop; o = o->parent()) Push(Read(*o));
}

bool PlacementChain::Changed(const GameObject& from, const GameObject* stop) const {
    const GameObject* o = &from;
    for (size_t i = 0; i < count_; ++i) {
        const Level& l = At(i);
        // Only objects proven to be the live parent are read, so stale links are never followed.
        if (o != l.object) return true;
        const Transform& t = o->transform;
        Vector3 p = t.localPosition();
        Vector3 s = t.localScale();
        if (p.x != l.x || p.y != l.y || t.localRotation() != l.rotation || s.x != l.scaleX || s.y != l.scaleY)
            return true;
        o = o->parent();
    }
    return o != stop;
}

void PlacementChain::RecaptureFirst(const GameObject& from) {
    if (count_ > 0 && near_[0].object == &from) near_[0] = Read(from);
}

}  // namespace bs::box2d
