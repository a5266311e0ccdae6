#include "feedback/constant_fade_effect.h"

namespace bs {

BS_REGISTER_COMPONENT(ConstantFadeEffect)

}  // namespace bs
