#include "device/rate_manager.h"

namespace bs {

BS_REGISTER_COMPONENT(RateManager)

void RateManager::Describe(TypeBuilder<RateManager>& t) { t.Method("rateGame", &RateManager::rateGame); }

}  // namespace bs
