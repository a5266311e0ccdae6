#pragma once
// The parent of every shop item: the carousel moves the strip by moving this object.
#include "platform/scene.h"

namespace bs {

class ShopBallsContainer : public Component {
    BS_COMPONENT(ShopBallsContainer, Component)
public:
    static inline ShopBallsContainer* instance = nullptr;

    static void Describe(TypeBuilder<ShopBallsContainer>& t);
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace bs
