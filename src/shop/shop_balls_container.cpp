#include "shop/shop_balls_container.h"

namespace bs {

BS_REGISTER_COMPONENT(ShopBallsContainer)

// Published before the shop handler's creation step, which reads its first child.
void ShopBallsContainer::Describe(TypeBuilder<ShopBallsContainer>& t) { t.Order(-290); }

void ShopBallsContainer::Awake() { instance = this; }

void ShopBallsContainer::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace bs
