#include "device/rate_manager.h"

namespace bs {

BS_REGISTER_COMPONENT(RateManager)

void RateManager::Describe(TypeBuilder<RateManager>& t) { t.Method("rateGame", &RateManager::rateGame); }

void RateManager::Awake() { instance = this; }

void RateManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace bs
