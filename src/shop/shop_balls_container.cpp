#include "shop/shop_balls_container.h"

namespace bs {

BS_REGISTER_COMPONENT(ShopBallsContainer)

void ShopBallsContainer::Describe(TypeBuilder<ShopBallsContainer>&) {}

}  // namespace bs
