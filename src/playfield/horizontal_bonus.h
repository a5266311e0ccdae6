#pragma once
// Laser pickup: every brick of its own row loses a life per ball crossing it.
#include "platform/scene/scene.h"

namespace bs {

class LaserEffect;
class RowObject;

class HorizontalBonus : public Component {
    BS_COMPONENT(HorizontalBonus, Component)
public:
    Ref<RowObject> rowObject;
    Ref<LaserEffect> laserEffect;

    static void Describe(TypeBuilder<HorizontalBonus>& t);

    void DamageAllBricksInRow();

    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace bs
