#include "playfield/colors_manager.h"

#include "game/execution_order.h"

namespace bs {

BS_REGISTER_COMPONENT(ColorsManager)

void ColorsManager::Describe(TypeBuilder<ColorsManager>& t) {
    t.Field("brickColorOnMaxLife", &ColorsManager::brickColorOnMaxLife)
        .Field("brickColorOnMinLife", &ColorsManager::brickColorOnMinLife)
        .Order(ExecutionOrder::ColorsManager);
}

}  // namespace bs
