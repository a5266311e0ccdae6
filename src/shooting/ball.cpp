#include "shooting/ball.h"
#include "platform/scene/field_checks.h"

#include <string_view>

#include "shooting/bottom_bound.h"
#include "shooting/ball_sprite.h"
#include "shooting/pointer.h"
#include "shooting/shoot_handler.h"
#include "shooting/stuck_fixer.h"
#include "shop/shop_handler.h"

namespace bs {

BS_REGISTER_COMPONENT(Ball)

void Ball::Describe(TypeBuilder<Ball>& t) {
    t.Field("velocity", &Ball::velocity, AboveZero{100000})
        .Field("pointerReturnVelocity", &Ball::pointerReturnVelocity, AboveZero{1000})
        .Field("launcher", &Ball::launcher)
        .Field("shooter", &Ball::shooter)
        .Field("bottomBound", &Ball::bottomBound)
        .Field("stuckFixer", &Ball::stuckFixer)
        .Field("shop", &Ball::shop)
        .Shown("boundOnlyHits", &Ball::boundOnlyHits)
        .Shown("collidedWithSomething", &Ball::collidedWithSomething)
        .Shown("currentBallSpriteName", &Ball::currentBallSpriteName)
        .Shown("returningToPointer", &Ball::returningToPointer)
        .Shown("landed", &Ball::landed);
}

void Ball::Awake() {
    rigidBody = GetComponentInChildren<Rigidbody2D>(true);
    childCollider = GetComponentInChildren<Collider2D>(true);
    if (!rigidBody) Log::Warning("Ball: no Rigidbody2D on \"" + gameObject().path() + "\" or below it");
}

bool Ball::IsLauncherBall(const GameObject& ball) {
    // Asked at every contact of every ball: a view compares the lengths first.
    const GameObject* parent = ball.parent();
    return parent && std::string_view(parent->name) == "MainBall";
}

void Ball::Start() {
    if (IsLauncherBall(gameObject())) return;
    watched_ = true;
    StartRoutine(HandleReturnToPointer());
}

void Ball::Update() {
    // Every ball, every frame: the item last seen stands for its name until another is in use.
    const ShopHandler* wornFrom = shop.get();
    const ShopItem* skin = wornFrom ? wornFrom->shopItemToUse.get() : nullptr;
    if (!skin || skin == skinSeen_) return;
    if (skin->gameObject().name != currentBallSpriteName) SetBallSpriteFromShop();
    skinSeen_ = skin;
}

void Ball::SetBallSpriteFromShop() {
    ShopItem* skin = shop ? shop->shopItemToUse.get() : nullptr;
    if (!skin) return;
    Vector3 at = transform().position();
    // The picture being replaced was copied too when this ball was copied from the launcher's.
    for (BallSprite* marker : gameObject().GetComponentsInChildren<BallSprite>()) {
        if (marker->gameObject().destroyRequested()) continue;
        at = marker->transform().position();
        Destroy(&marker->gameObject());
        break;
    }
    GameObject& copy = Instantiate(skin->gameObject(), &transform(), true);
    copy.transform.setPosition(at);
    copy.transform.setLocalScale({skin->originalScale.x, skin->originalScale.y, 0});
    copy.name = skin->gameObject().name;
    currentBallSpriteName = copy.name;
}

Vector3 Ball::position() const {
    return rigidBody ? rigidBody->transform().position() : transform().position();
}

void Ball::SetPosition(Vector3 p) {
    if (rigidBody) rigidBody->transform().setPosition(p);
    else transform().setPosition(p);
}

void Ball::Stop() {
    if (rigidBody) rigidBody->setVelocity({0, 0});
}

void Ball::Shoot(Quaternion shootDirection) {
    Vector2 d = shootDirection * Vector2{0, 1};
    if (rigidBody) rigidBody->AddForce(d * velocity);
}

void Ball::OnChildCollisionEnter2D(const Collision2D& coll) {
    collidedWithSomething = true;
    GameObject* parent = coll.gameObject ? coll.gameObject->parent() : nullptr;
    if (parent && parent->CompareTag("GameBounds")) {
        // A wall touched below the launcher's height (the bottom wall) brings the ball back, even
        // when the rest of the step bounced it up again before the return watch looked. That
        // ends the ball's flight, so it is no contact of a ball caught between the walls either.
        if (LandsAt(coll)) return;
        boundOnlyHits += 1;
        if (stuckFixer && boundOnlyHits >= stuckFixer->maxOnlyBoundHits) stuckFixer->CreateBouncerAtCenterScreen(position().y);
    } else {
        boundOnlyHits = 0;
    }
}

bool Ball::LandsAt(const Collision2D& touch) {
    if (!watched_ || landed || returningToPointer || !launcher || !touch.otherCollider) return false;
    const float launcherY = launcher->transform().position().y;
    // The circle's centre at the touch lies a radius out from the contact point along the
    // normal (so, off a face below the ball, above the point); the body's origin keeps its
    // offset from that centre.
    if (touch.normal.y >= 0 && !(touch.point.y < launcherY)) return false;
    const Bounds now = touch.otherCollider->bounds();
    const Vector2 centre = touch.point + touch.normal * (now.size.x * 0.5f);
    if (!(centre.y < launcherY)) return false;
    landed = true;
    Stop();
    const Vector3 origin = position();
    SetPosition({centre.x - (now.center.x - origin.x), centre.y - (now.center.y - origin.y), origin.z});
    return true;
}

Routine Ball::HandleReturnToPointer() {
    while (true) {
        co_await WaitForEndOfFrame{};
        if (returningToPointer) continue;
        // Every ball in play, every frame: each reference is read once, and the volley's only
        // once the ball is below the launcher.
        Pointer* home = launcher.get();
        if (!home || !(landed || position().y < home->transform().position().y)) continue;
        const ShootHandler* volley = shooter.get();
        BottomBound* wall = bottomBound.get();
        if (!volley || !wall) continue;
        bool shooting = volley->isShooting;
        bool& firstReturned = wall->firstBallReturnedToPointer;
        // Once the volley is over an untouched ball comes back like any other, or the turn
        // could never end.
        bool mayReturn = collidedWithSomething || !shooting;
        if (firstReturned || shooting) {
            if (mayReturn) {
                returningToPointer = true;
                StartRoutine(moveToPointer());
            }
        } else {
            Stop();
            if (mayReturn) {
                returningToPointer = true;
                home->StartRoutine(home->MoveToBall(this));
                firstReturned = true;
            }
        }
    }
}

Routine Ball::moveToPointer() {
    while (launcher) {
        // Held still every frame, not only at the start: a pickup crossed on the way home would
        // otherwise give it a speed that outruns the flight and the turn would never end.
        Stop();
        Vector3 target = launcher->transform().position();
        Vector3 here = position();
        if (Vector2{here.x, here.y} == Vector2{target.x, target.y}) {
            DestroyBall();
            co_return;
        }
        Vector2 next = Vector2::MoveTowards(here.xy(), target.xy(), pointerReturnVelocity * Time::deltaTime());
        SetPosition({next.x, next.y, 0});
        co_await WaitForEndOfFrame{};
    }
}

void Ball::DestroyBall() { Destroy(&gameObject()); }

}  // namespace bs
