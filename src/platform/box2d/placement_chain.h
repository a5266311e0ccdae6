#pragma once
// The local placements along an object's parent chain, to notice cheaply that it moved.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/base/math.h"

namespace bs {
class GameObject;
}

namespace bs::box2d {

/// World position, z rotation and lossy scale of an object.
struct Placement {
    Vector2 position;
    /// Degrees counter-clockwise.
    float rotation = 0;
    Vector2 scale{1, 1};
    /// The world placement of `object`, composed from the root down the way Transform does it.
    static Placement Of(const GameObject& object);
    /// The world placement of `object` whose parent stands at `parent`.
    static Placement Within(const GameObject& object, const Placement& parent);
};

/// A copy of the parent links and local placements from one object up to `stop` (excluded;
/// null: up to the root). Comparing it with the live objects costs no trigonometry, so every
/// body and collider can be checked on every step.
class PlacementChain {
public:
    /// Records the chain as it is now.
    void Capture(const GameObject& from, const GameObject* stop);
    /// True when a parent link or a local position, rotation or scale differs from the record.
    bool Changed(const GameObject& from, const GameObject* stop) const;
    /// Re-reads the first object only, after the physics layer wrote its transform itself.
    void RecaptureFirst(const GameObject& from);

private:
    struct Level {
        const GameObject* object;
        float x, y, rotation, scaleX, scaleY;
    };
    static Level Read(const GameObject& object);
    void Push(const Level& level);
    const Level& At(size_t i) const { return i < kInline ? near_[i] : far_[i - kInline]; }
    // Every body and collider is checked on every step: short chains (a ball and its container,
    // a collider and its body) stay inside the record, without a trip to the heap.
    static constexpr size_t kInline = 3;
    std::array<Level, kInline> near_{};
    std::vector<Level> far_;
    size_t count_ = 0;
};

}  // namespace bs::box2d
