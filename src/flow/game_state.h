#pragma once
// The phase the game is in, held by GameManager.
#include <cstdint>

namespace bs {

enum class GameState : int32_t { menu = 0, game = 1, gameover = 2, shop = 3 };

}  // namespace bs
