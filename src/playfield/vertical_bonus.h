#pragma once
// Laser pickup: every brick of its column, in all rows, loses a life per ball crossing it.
#include "platform/scene/scene.h"

namespace bs {

class LaserEffect;
class RowObject;

class VerticalBonus : public Component {
    BS_COMPONENT(VerticalBonus, Component)
public:
    Ref<RowObject> rowObject;
    Ref<LaserEffect> laserEffect;

    static void Describe(TypeBuilder<VerticalBonus>& t);

    void DamageAllBricksInColumn();

    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace bs
