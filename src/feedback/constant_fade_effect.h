#pragma once
// A member of the ambient effects with no fields and no behaviour; an element may carry it.
#include "platform/scene/scene.h"

namespace bs {

class ConstantFadeEffect : public Component {
    BS_COMPONENT(ConstantFadeEffect, Component)
};

}  // namespace bs
