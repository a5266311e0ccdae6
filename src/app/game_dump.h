#pragma once
// The --dump file of a game run: the game's state as a player would describe it.
#include "platform/data/json_fwd.h"

namespace bs {

class Engine;

/// gameState, scores, balls, launcher, rows with their objects, screens, time scale, volume,
/// the store (and gamesPlayed when the bot ran). Without the game scene (no GameManager) it
/// is the engine's object dump.
Json DumpGameState(Engine& engine);

}  // namespace bs
