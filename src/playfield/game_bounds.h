#pragma once
// The four walls of the play area and the inner corner and width derived from them.
#include "platform/scene/scene.h"

namespace bs {

class GameBounds : public Component, public Singleton<GameBounds> {
    BS_COMPONENT(GameBounds, Component)
public:
    /// Each wall carries a BoxCollider2D; their parent is tagged "GameBounds".
    Ref<GameObject> leftBound;
    Ref<GameObject> rightBound;
    Ref<GameObject> uppderBound;
    Ref<GameObject> bottomBound;

    static void Describe(TypeBuilder<GameBounds>& t);

    /// Inner top-left corner of the play area, world units.
    Vector2 topLeftCorner() const;
    /// Inner width between the side walls, world units.
    float GetWidth() const;
    /// World bounds of each wall's box collider (empty bounds when it has none).
    Bounds leftBoundSize() const;
    Bounds rightBoundSize() const;
    Bounds upperBoundSize() const;
    Bounds bottomBoundSize() const;
    /// Inner bottom edge of the play area (the bottom wall's top), world y.
    float innerBottom() const;

    void Awake() override;
};

}  // namespace bs
