#include "gui_effects/fade_out.h"

#include "game/execution_order.h"

namespace bs {

BS_REGISTER_COMPONENT(FadeOut)

void FadeOut::Describe(TypeBuilder<FadeOut>& t) { t.Order(ExecutionOrder::FadeOut); }

}  // namespace bs
