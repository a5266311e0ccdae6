#pragma once
// The phase the game is in, held by GameManager.
#include "platform/data/enum_names.h"

namespace bs {

BS_ENUM(GameState, menu, game, gameover, shop)

}  // namespace bs
