#pragma once
// Pickup: one more ball in every later volley.
#include "platform/scene/scene.h"

namespace bs {

class RowObject;

class PlusBonus : public Component {
    BS_COMPONENT(PlusBonus, Component)
public:
    Ref<RowObject> rowObject;

    static void Describe(TypeBuilder<PlusBonus>& t);

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace bs
