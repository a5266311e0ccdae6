#include "feedback/coin_plus1.h"

namespace bs {

BS_REGISTER_COMPONENT(CoinPlus1)

}  // namespace bs
