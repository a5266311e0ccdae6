#pragma once
// The handle a collider holds on its record while it is registered.

namespace bs {

/// A backend's record of one enabled collider (PhysicsBackend::AddCollider). The component only
/// keeps it, so that the backend finds the record again without a search.
class PhysicsCollider {
protected:
    PhysicsCollider() = default;
    ~PhysicsCollider() = default;
};

}  // namespace bs
