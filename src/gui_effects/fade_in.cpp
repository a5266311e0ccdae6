#include "gui_effects/fade_in.h"

#include "game/execution_order.h"

namespace bs {

BS_REGISTER_COMPONENT(FadeIn)

void FadeIn::Describe(TypeBuilder<FadeIn>& t) { t.Order(ExecutionOrder::FadeIn); }

}  // namespace bs
