#include "feedback/ball_plus1.h"

namespace bs {

BS_REGISTER_COMPONENT(BallPlus1)

}  // namespace bs
