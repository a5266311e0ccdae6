#pragma once
// The floating text of the extra-ball pickup.
#include "feedback/floating_text.h"

namespace bs {

class BallPlus1 : public FloatingText {
    BS_COMPONENT(BallPlus1, FloatingText)
};

}  // namespace bs
