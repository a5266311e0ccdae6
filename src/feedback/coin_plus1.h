#pragma once
// The floating text of the coin pickup.
#include "feedback/floating_text.h"

namespace bs {

class CoinPlus1 : public FloatingText {
    BS_COMPONENT(CoinPlus1, FloatingText)
};

}  // namespace bs
