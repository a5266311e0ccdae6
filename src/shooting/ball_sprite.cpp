#include "shooting/ball_sprite.h"

namespace bs {

BS_REGISTER_COMPONENT(BallSprite)

}  // namespace bs
