#include "playfield/game_bounds.h"

#include <cmath>

#include "game/execution_order.h"
#include "platform/physics/physics2d.h"

namespace bs {

BS_REGISTER_COMPONENT(GameBounds)

namespace {
const BoxCollider2D* WallCollider(const Ref<GameObject>& wall) {
    return wall ? wall->GetComponent<BoxCollider2D>() : nullptr;
}

Bounds WallBounds(const Ref<GameObject>& wall) {
    const BoxCollider2D* box = WallCollider(wall);
    return box ? box->bounds() : Bounds{};
}

float WallX(const Ref<GameObject>& wall) { return wall ? wall->transform.position().x : 0.0f; }
}  // namespace

void GameBounds::Describe(TypeBuilder<GameBounds>& t) {
    t.Field("leftBound", &GameBounds::leftBound)
        .Field("rightBound", &GameBounds::rightBound)
        .Field("uppderBound", &GameBounds::uppderBound)
        .Field("bottomBound", &GameBounds::bottomBound)
        .Order(ExecutionOrder::GameBounds);
}

void GameBounds::Awake() {
    // The grid is measured from these three walls; without them every row lands at the origin.
    const std::pair<const char*, const Ref<GameObject>*> walls[] = {
        {"leftBound", &leftBound}, {"rightBound", &rightBound}, {"uppderBound", &uppderBound}};
    for (const auto& [field, wall] : walls)
        if (!WallCollider(*wall))
            Log::Warning("GameBounds on \"" + gameObject().path() + "\": " + field +
                         " is missing or has no BoxCollider2D; the play area will be wrong");
}

Bounds GameBounds::leftBoundSize() const { return WallBounds(leftBound); }
Bounds GameBounds::rightBoundSize() const { return WallBounds(rightBound); }
Bounds GameBounds::upperBoundSize() const { return WallBounds(uppderBound); }
Bounds GameBounds::bottomBoundSize() const { return WallBounds(bottomBound); }

float GameBounds::innerBottom() const {
    return (bottomBound ? bottomBound->transform.position().y : 0.0f) + 0.5f * bottomBoundSize().size.y;
}

Vector2 GameBounds::topLeftCorner() const {
    // The walls' origins count, not their colliders' centres.
    float x = WallX(leftBound) + 0.5f * leftBoundSize().size.x;
    float y = (uppderBound ? uppderBound->transform.position().y : 0.0f) - 0.5f * upperBoundSize().size.y;
    return {x, y};
}

float GameBounds::GetWidth() const {
    float innerLeft = WallX(leftBound) + 0.5f * leftBoundSize().size.x;
    float innerRight = WallX(rightBound) - 0.5f * rightBoundSize().size.x;
    return std::abs(innerLeft - innerRight);
}

}  // namespace bs
