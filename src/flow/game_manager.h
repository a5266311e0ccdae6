#pragma once
// Owns the game's phase: starts a game, resets every per-game manager, ends a game.
#include "flow/game_state.h"
#include "platform/scene/scene.h"

namespace bs {

class GameManager : public Component, public Singleton<GameManager> {
    BS_COMPONENT(GameManager, Component)
public:
    /// Score at which the aiming help line has faded out completely; must be above 0.
    int hideHelpLineAfterXScore = 0;
    GameState gameState = GameState::menu;
    /// Set when the player declined the continue in this game; the next game over then ends it.
    bool oneMoreChanceUsed = false;

    static void Describe(TypeBuilder<GameManager>& t);

    /// Resets, opens the tutorial on the very first game, then enters `game`.
    void StartGame();
    /// Brings every per-game manager back to the start of a game, in a fixed order.
    void ResetGame();
    /// Enters `gameover`, plays its sound and shows the continue offer or the game-over screen.
    void GameOver();

    void Awake() override;
};

}  // namespace bs
