#include "playfield/bounce_bonus.h"

#include "flow/sounds_manager.h"
#include "platform/base/random.h"
#include "platform/physics/physics2d.h"
#include "playfield/ball_contact.h"
#include "playfield/row_object.h"
#include "shooting/ball.h"

namespace bs {

BS_REGISTER_COMPONENT(BounceBonus)

void BounceBonus::Describe(TypeBuilder<BounceBonus>& t) { t.Requires<SoundsManager>(); }

void BounceBonus::Awake() { rowObject = GetComponent<RowObject>(); }

Vector2 BounceBonus::ballDirection(int k) {
    switch (k) {
        case 1: return Vector2{1, 1} / 1.5f;
        case 2: return Vector2{-1, 1} / 1.5f;
        case 3: return {-1, -0.1f};
        case 4: return {1, -0.1f};
        default: return {0, 1};
    }
}

void BounceBonus::SetRandomBallDirection(Ball& ball) {
    int k = Random::Shared().Range(0, 5);
    Rigidbody2D* body = ball.rigidBody.get();
    if (!body) {
        Log::Error("BounceBonus: ball \"" + ball.gameObject().path() + "\" has no rigidBody");
        return;
    }
    body->setVelocity({0, 0});
    body->AddForce(ballDirection(k) * ball.velocity);
}

void BounceBonus::OnTriggerEnter2D(Collider2D& other) {
    GameObject& part = other.gameObject();
    if (!IsBallPart(&part)) return;
    if (rowObject) rowObject->hasToBeDestroyedAtNextRowMoveDown = true;
    if (Ball* ball = part.parent()->GetComponent<Ball>()) SetRandomBallDirection(*ball);
    else Log::Error("BounceBonus: \"" + part.parent()->path() + "\" is tagged Ball but has no Ball component");
    Need<SoundsManager>().PlayBounceAudio();
}

}  // namespace bs
