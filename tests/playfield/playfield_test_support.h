#pragma once
// The playfield fixture: a 5.4-wide board with its managers, the fixture templates, helpers
// to place cells and balls without the random draw.
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "playfield/rows_generator.h"
#include "support/engine_test.h"

namespace bs {
class Brick;
class Collider2D;
class Row;
class RowObject;
}  // namespace bs

namespace bs::test {

class PlayfieldTest : public EngineTest {
protected:
    /// Board without physics; contacts are delivered by hand.
    PlayfieldTest() : PlayfieldTest(false) {}
    explicit PlayfieldTest(bool withPhysics);

    /// Every cell the generator draws becomes `kind`.
    void ForceKind(RowObject::ObjectType kind);
    /// No turn routine and no drawn cells: rows are made by hand with NewRow and Place.
    void HoldTurns();
    /// Puts the game in `game` with the given score (no balls in play).
    void Play(int score = 0);
    /// A new row from the generator, registered with the manager as a turn would.
    Row& NewRow();
    /// An object of `templateName` in `column` of `row`, placed as the generator places cells.
    RowObject& Place(Row& row, const char* templateName, int column);
    /// A ball from the fixture template, at `position`, outside the ball container.
    GameObject& SpawnBall(Vector3 position);
    /// The collider on a ball's child, as contacts report it.
    Collider2D& BallCollider(GameObject& ball);
    /// A stand-in ball in the container, so the turn routine sees a volley in play.
    GameObject& AddBallInPlay();
    /// Runs frames until no row descends any more (at most `limit`).
    void FinishDescent(int limit = 240);
    /// Brick of a row object, asserting there is one.
    static Brick& BrickOf(RowObject& obj);

    int score() const;
    float step() const;
};

/// The same board with Box2D physics stepping.
class PlayfieldPhysicsTest : public PlayfieldTest {
protected:
    PlayfieldPhysicsTest() : PlayfieldTest(true) {}
};

}  // namespace bs::test
