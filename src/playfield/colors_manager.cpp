#include "playfield/colors_manager.h"

namespace bs {

BS_REGISTER_COMPONENT(ColorsManager)

void ColorsManager::Describe(TypeBuilder<ColorsManager>& t) {
    t.Field("brickColorOnMaxLife", &ColorsManager::brickColorOnMaxLife)
        .Field("brickColorOnMinLife", &ColorsManager::brickColorOnMinLife)
        .Order(-300);
}

void ColorsManager::Awake() { instance = this; }

void ColorsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace bs
