#pragma once
// Position, z rotation and scale of a scene object, local to its parent.
#include "platform/base/math.h"

namespace bs {

class GameObject;

/// The placement of one GameObject. World values are derived through the parents on every
/// call; x and y scale with the parents, z (depth) is only offset.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform places.
    GameObject& gameObject() const { return *owner_; }
    /// The parent's transform, or null for a root.
    Transform* parent() const;

    /// Position relative to the parent, world units.
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) { localPosition_ = p; }
    /// Rotation about the plane's normal relative to the parent, degrees counter-clockwise.
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    /// Scale relative to the parent.
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) { localScale_ = s; }

    /// World position.
    Vector3 position() const;
    /// Sets the world position; a zero parent scale on an axis leaves that local axis at 0.
    void setPosition(Vector3 world);
    /// World z rotation in degrees (sum of the chain, not normalised).
    float rotation() const;
    void setRotation(float worldDegrees);
    /// World rotation as a quaternion.
    Quaternion rotationQuaternion() const { return Quaternion::Euler(rotation()); }
    /// Product of the scales of the chain, axis by axis.
    Vector3 lossyScale() const;

    /// Maps a point local to this transform into the world.
    Vector3 TransformPoint(Vector3 local) const;
    /// Maps a world point into this transform's local space.
    Vector3 InverseTransformPoint(Vector3 world) const;

    /// Re-parents the object; keeps the world position, rotation and scale when asked.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    /// Number of child objects, counting those destroyed but not yet flushed.
    int childCount() const;
    /// The i-th child's transform.
    Transform& GetChild(int index) const;

private:
    GameObject* owner_;
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
};

}  // namespace bs
