#pragma once
// One ball, from launch to its return to the launcher.
#include <string>

#include "platform/physics/physics2d.h"
#include "platform/scene/scene.h"

namespace bs {

class BottomBound;
class Pointer;
class ShootHandler;
class ShopHandler;
class ShopItem;
class StuckFixer;

class Ball : public Component {
    BS_COMPONENT(Ball, Component)
public:
    /// Found on the ball or below it when created; null when the ball has none.
    Ref<Rigidbody2D> rigidBody;
    /// Magnitude of the launch force, newtons.
    float velocity = 400;
    /// World units per second while flying back to the launcher.
    float pointerReturnVelocity = 8;
    Ref<Collider2D> childCollider;
    /// Consecutive wall-only contacts since the last contact with anything else.
    int boundOnlyHits = 0;
    bool collidedWithSomething = false;
    /// Object name of the skin the ball wears; compared with the shop's item in use every frame.
    std::string currentBallSpriteName;
    /// Handed over to a return routine.
    bool returningToPointer = false;
    /// Touched a wall below the launcher's height (the bottom wall): home at the touch, held
    /// there until the return watch takes it.
    bool landed = false;
    /// The launcher it returns to, the volley it belongs to, the bottom wall holding the
    /// volley's first-ball flag, the rescue it calls when stuck between the walls, and the shop
    /// whose skin it wears. Copies of a ball share them; a ball without one skips what needs it.
    Ref<Pointer> launcher;
    Ref<ShootHandler> shooter;
    Ref<BottomBound> bottomBound;
    Ref<StuckFixer> stuckFixer;
    Ref<ShopHandler> shop;

    /// Pushes the ball once along `shootDirection` applied to up (0, 1).
    void Shoot(Quaternion shootDirection);
    /// A collision contact of the ball's collider, forwarded by its listener.
    void OnChildCollisionEnter2D(const Collision2D& coll);
    /// Watches, at the end of every frame, for the ball dropping below the launcher.
    Routine HandleReturnToPointer();
    /// Flies the ball to the launcher and removes it there.
    Routine moveToPointer();
    /// Replaces the picture marked by BallSprite with a copy of the shop's item in use.
    void SetBallSpriteFromShop();
    /// Removes the ball's object at the next flush.
    void DestroyBall();
    /// The body's world position (the ball's own without a body).
    Vector3 position() const;
    /// Whether `ball` (a ball's root object) is the launcher's own ball, under the holder named
    /// "MainBall": it is copied to fire and is never in play itself.
    static bool IsLauncherBall(const GameObject& ball);

    static void Describe(TypeBuilder<Ball>& t);
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SetPosition(Vector3 p);
    void Stop();
    // When `touch` found the ball below the launcher's height: stops it there, landed, and true.
    bool LandsAt(const Collision2D& touch);

    // The shop's item in use when this ball last compared its skin with it (never followed).
    const ShopItem* skinSeen_ = nullptr;
    // Its return is watched (a ball in play, not the launcher's own).
    bool watched_ = false;
};

}  // namespace bs
