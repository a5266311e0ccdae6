#pragma once
// Pickup: one more coin, stored at once.
#include "platform/scene/scene.h"

namespace bs {

class RowObject;

class Coin : public Component {
    BS_COMPONENT(Coin, Component)
public:
    Ref<RowObject> rowObject;

    static void Describe(TypeBuilder<Coin>& t);

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace bs
