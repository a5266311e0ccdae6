#pragma once
// The parent of every shop item: the carousel moves the strip by moving this object.
#include "platform/scene/scene.h"

namespace bs {

class ShopBallsContainer : public Component, public Singleton<ShopBallsContainer> {
    BS_COMPONENT(ShopBallsContainer, Component)
public:
    static void Describe(TypeBuilder<ShopBallsContainer>& t);
};

}  // namespace bs
