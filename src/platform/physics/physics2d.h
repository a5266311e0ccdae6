#pragma once
// 2D rigid bodies, box and circle colliders, collision layers and contact callbacks: the face the
// game uses. A backend (PhysicsBackend) keeps a record per enabled component and moves the
// bodies; the components hold their record's handle and nothing of the backend's own types.
//
// What the game can rely on, whichever backend moves a body:
// - A Rigidbody2D is one body at its object's world position and rotation. Every collider on
//   that object or below it (down to the next body) is a shape of that body, placed relative
//   to it, with the collider's lossy scale baked into the shape.
// - A collider with no body up its chain is a static body of its own at its world placement.
// - Before each step the world placement of every body and body-less collider is compared with
//   what was last given to the backend (the locals of the object chain, no trigonometry); only
//   changed ones are pushed. Dynamic and moving kinematic bodies are pulled back into their
//   transforms after the step. Re-parenting is noticed the same way and re-attaches the collider.
// - Contacts are recorded during the step and delivered after it, never from inside it.
// - Kinematic against static (or kinematic) triggers are reported: a row of bricks on a
//   kinematic body meets a static trigger line. Each trigger on a non-dynamic body reports a
//   pair once when it starts to overlap a collider of another non-dynamic body whose layer it
//   meets, at least one of the two bodies kinematic. Static against static reports nothing, and
//   collisions (non-trigger pairs) between non-dynamic bodies are not reported.
#include <optional>
#include <cstdint>
#include <memory>

#include "platform/base/math.h"
#include "platform/data/enum_names.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/engine.h"

namespace bs {

class Collider2D;
class GameObject;
class Physics2D;
class Rigidbody2D;

class PhysicsBackend;
class PhysicsBody;
class PhysicsCollider;

/// How a body moves: by forces and contacts, by code only, or not at all.
BS_ENUM(RigidbodyType2D, Dynamic, Kinematic, Static)

/// A collision contact as seen from one of the two colliders.
struct Collision2D {
    /// The other collider.
    Collider2D* collider = nullptr;
    /// This side's own collider.
    Collider2D* otherCollider = nullptr;
    /// The other collider's object.
    GameObject* gameObject = nullptr;
    /// The other collider's body; null when it has none (a static collider).
    Rigidbody2D* rigidbody = nullptr;
    /// World point of the contact (the middle of the manifold's points).
    Vector2 point;
    /// Unit world normal at the contact, pointing from the other collider toward this one.
    Vector2 normal;
    /// This side's velocity minus the other's at the contact point before it was resolved, units/s.
    Vector2 relativeVelocity;
};

/// A rigid body for its object and the colliders below it. The body is made when the component
/// is enabled (at the transform's world placement) and removed when it is disabled; velocity
/// starts from zero again then. Fields may be changed at any time; they reach the body before
/// the next step.
class Rigidbody2D final : public Component {
    BS_COMPONENT(Rigidbody2D, Component)
public:
    Rigidbody2D() = default;
    /// Removes the body if it still exists.
    ~Rigidbody2D() override;

    /// Dynamic, kinematic or static (data: "Dynamic", "Kinematic", "Static").
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    /// Total mass in kg, whatever the colliders' area; must be positive. Dynamic bodies only.
    float mass = 1;
    /// Multiplies the world's gravity for this body.
    float gravityScale = 1;
    /// Linear damping, 1/s; 0 keeps the speed.
    float linearDrag = 0;
    /// Angular damping, 1/s.
    float angularDrag = 0.05f;
    /// Keeps the rotation fixed whatever the contacts do.
    bool freezeRotation = false;
    /// Continuous collision against other dynamic bodies too (Box2D bullet); dynamic bodies only.
    bool continuous = true;

    /// Linear velocity of the body's origin, world units/s.
    /// @warning Box2D caps a step's travel at 2 units (120 units/s at 60 steps per second).
    Vector2 velocity() const;
    /// Sets the linear velocity, world units/s; ignored by static bodies.
    void setVelocity(Vector2 v);
    /// Angular velocity, degrees/s counter-clockwise.
    float angularVelocity() const;
    /// Sets the angular velocity, degrees/s counter-clockwise; ignored by static bodies.
    void setAngularVelocity(float degreesPerSecond);
    /// Adds a force in newtons at the centre of mass for the next physics step only; forces
    /// added before one step add up. F for one step of dt on mass m adds F·dt/m to the speed.
    void AddForce(Vector2 force);
    /// World position of the body (its object's origin), units.
    Vector2 position() const;
    /// World rotation of the body, degrees counter-clockwise.
    float rotation() const;
    /// Moves a kinematic body to `target` during the next step (with the velocity that takes it
    /// there, so dynamic bodies are pushed properly); other body types are placed there at once
    /// before the step.
    void MovePosition(Vector2 target);

    /// Serialised fields; data is checked (bodyType 0..2, mass > 0, drags >= 0).
    static void Describe(TypeBuilder<Rigidbody2D>& t);
    /// Makes the body at the transform's world placement; nothing without a Physics2D.
    void OnEnable() override;
    /// Removes the body; velocity, pending force and move target are dropped.
    void OnDisable() override;

private:
    friend class PhysicsBackend;
    PhysicsBody* record_ = nullptr;  // the backend's record, while the body exists
    Physics2D* physics_ = nullptr;
    Vector2 velocity_;               // used while there is no body
    float angularVelocity_ = 0;
    Vector2 pendingForce_;
    bool hasMoveTarget_ = false;
    Vector2 moveTarget_;
};

/// Base of the collider shapes: a shape of the nearest enabled Rigidbody2D of its object or
/// ancestors, or of a static body of its own when there is none. Disabled or inactive colliders
/// make no contacts. The object's `layer` picks the collision layer (at most 16).
class Collider2D : public Component {
    BS_COMPONENT(Collider2D, Component)
public:
    /// Leaves the physics world if it is still registered.
    ~Collider2D() override;

    /// A trigger reports overlaps (OnTriggerEnter2D) and pushes nothing.
    bool isTrigger = false;
    /// Shape centre in the object's local units (scaled and rotated with the object).
    Vector2 offset;
    /// Coulomb friction, 0 and up; two colliders mix as sqrt(a·b).
    float friction = 0;
    /// Restitution, 0 (no bounce) to 1 (full bounce); two colliders mix as the larger.
    float bounciness = 1;

    /// The nearest enabled Rigidbody2D on this object or its ancestors, or null.
    Rigidbody2D* attachedRigidbody() const;
    /// World axis-aligned bounds, lossy scale and rotation included, units.
    virtual Bounds bounds() const = 0;

    /// Serialised fields; data is checked (friction >= 0, bounciness 0..1).
    static void Describe(TypeBuilder<Collider2D>& t);
    /// Registers with the physics world; its shape is made before the next step.
    /// Throws DataError when the object's layer is outside 0..15.
    void OnEnable() override;
    /// Leaves the physics world; contacts of this step not yet delivered to it are dropped.
    void OnDisable() override;

private:
    friend class PhysicsBackend;
    PhysicsCollider* record_ = nullptr;  // the backend's record, while registered
    Physics2D* physics_ = nullptr;
};

/// A rectangle collider.
class BoxCollider2D final : public Collider2D {
    BS_COMPONENT(BoxCollider2D, Collider2D)
public:
    /// A 1 × 1 box.
    BoxCollider2D() = default;
    /// Full width and height in the object's local units; below 0.005 units of world size on
    /// either axis the collider makes no contacts.
    Vector2 size{1, 1};

    /// World AABB of the (possibly rotated) box.
    Bounds bounds() const override;
    /// Serialised fields; data is checked (size >= 0).
    static void Describe(TypeBuilder<BoxCollider2D>& t);
};

/// A circle collider.
class CircleCollider2D final : public Collider2D {
    BS_COMPONENT(CircleCollider2D, Collider2D)
public:
    /// A circle of radius 0.5.
    CircleCollider2D() = default;
    /// Radius in local units; the world radius is radius × max(|scale.x|, |scale.y|).
    float radius = 0.5f;

    /// World radius, units.
    float worldRadius() const;
    /// World AABB: a square of side 2 × worldRadius().
    Bounds bounds() const override;
    /// Serialised fields; data is checked (radius >= 0).
    static void Describe(TypeBuilder<CircleCollider2D>& t);
};

/// What a cast found: the first collider on the way.
struct CastHit2D {
    /// The collider touched.
    Collider2D* collider = nullptr;
    /// Where the cast shape's centre is when it first touches, world units.
    Vector2 centroid;
    /// The touching point on the collider's surface, world units.
    Vector2 point;
    /// Unit normal of that surface, pointing from it toward the cast shape.
    Vector2 normal;
    /// Distance travelled along the direction until the touch, world units.
    float distance = 0;
};

/// The physics module: owns the backend (Box2D and the ball stepper), steps it in frame step 4
/// and delivers contacts.
/// Add it before any scene is loaded; components enabled while it is absent do nothing.
/// Gravity comes from the build settings' "physics": {"gravity": [x, y]} (default 0, 0), and
/// the ball stepper's threads from "physics": {"stepThreads": N} (default 1).
class Physics2D : public EngineModule {
public:
    /// Velocity iterations of every step.
    static constexpr int kVelocityIterations = 8;
    /// Position iterations of every step.
    static constexpr int kPositionIterations = 3;
    /// Normal speed, units/s, above which contacts bounce with full restitution (Box2D's default
    /// of 1 would let slow balls stick to walls).
    static constexpr float kRestitutionThreshold = 0.01f;

    /// Makes the build's backend, which reads gravity and the layer matrix from
    /// Engine::instance().build(); throws DataError on broken settings (more than 16 layers,
    /// unknown layer names, a malformed gravity).
    Physics2D();
    /// Frees the backend; components still registered are cut loose first.
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    /// The module of the running engine, or null when there is none.
    static Physics2D* instance();

    /// Pushes moved transforms, moves the bodies through `dt` seconds, pulls moving bodies back
    /// into their transforms, then delivers the step's contacts (the balls' in the order they
    /// happened, then Box2D's in the order it reported them, then the kinematic/static trigger
    /// pairs).
    void PhysicsStep(float dt) override;

    /// World gravity, units/s².
    Vector2 gravity() const;
    /// Changes gravity for the following steps, units/s².
    void setGravity(Vector2 g);
    /// True when colliders on these two layers (indices) make contacts.
    bool LayersCollide(int layerA, int layerB) const;
    /// Sweeps a circle of `radius` from `origin` along `direction` (need not be unit) for at
    /// most `distance` units and answers the first non-trigger collider it would touch whose
    /// layer meets `layer` in the collision matrix, or nothing. It sees the colliders as they
    /// stood at the last physics step; a collider the circle already overlaps at `origin`, or
    /// touches there and moves away from, is not reported.
    std::optional<CastHit2D> CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                        int layer) const;
    /// Number of bodies Box2D holds, the colliders' own static ones included; the balls the
    /// ball stepper moves are not among them (sweptBodyCount).
    int bodyCount() const;
    /// Number of Box2D contacts: pairs of fixtures whose broad-phase boxes overlap (balls the
    /// ball stepper moves are not in Box2D's broad phase and make none).
    int contactCount() const;
    /// Number of bodies the ball stepper moves.
    int sweptBodyCount() const;
    /// Threads the ball stepper splits the balls over (1 by default; always 1 in a build
    /// without threads). Any count gives the same results.
    void setStepThreads(int threads);
    int stepThreads() const;

    /// The backend; for the physics components only.
    PhysicsBackend& backend() { return *backend_; }

private:
    std::unique_ptr<PhysicsBackend> backend_;
};

}  // namespace bs
