#pragma once
// One row of cells: descends a grid step per turn and removes itself once emptied.
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/signal.h"

namespace bs {

class RowObject;

class Row : public Component {
    BS_COMPONENT(Row, Component)
public:
    /// Bricks and pickups still in the row, left to right.
    std::vector<Ref<RowObject>> rowObjects;
    /// Descent speed, world units per second.
    float moveDownVelocity = 1.5f;
    bool isScrollingDown = false;
    /// The row leaves play, once, just before it is destroyed (by DestroyThisRow or any other
    /// way): whoever lists it forgets it.
    Signal<> leaving;

    static void Describe(TypeBuilder<Row>& t);

    /// One grid step down at moveDownVelocity.
    Routine MoveDown();
    /// Waits for the row to be filled and emptied again, then removes it.
    Routine CheckIfEmpty();
    /// Removes the pickups flagged as used.
    void DestroyObjectThatNeedToBeDestroyedAtRowMoveDown();
    bool ContainsBrick() const;
    /// Says leaving and destroys the row and its objects at once.
    void DestroyThisRow();
    /// Drops `object` from rowObjects; false when it was not there.
    bool Remove(const RowObject* object);
    /// World position where the row stands once its descent is over (its position when still).
    Vector2 restingPosition() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void Leave();

    Vector2 scrollTarget_;
    bool left_ = false;
};

}  // namespace bs
