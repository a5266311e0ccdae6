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
    /// The date (yyyymmdd) of the daily run being played; 0 for a normal game.
    int dailyDate = 0;

    static void Describe(TypeBuilder<GameManager>& t);

    /// Resets, opens the tutorial on the very first game, then enters `game`.
    void StartGame();
    /// Starts today's daily run: a game whose random stream is seeded from the date, so every
    /// player gets the same board that day; its score counts for the day's best.
    void StartDailyGame();
    /// Brings every per-game manager back to the start of a game, in a fixed order.
    void ResetGame();
    /// Enters `gameover`, plays its sound and shows the continue offer or the game-over screen.
    void GameOver();

    void Awake() override;

private:
    void Begin();

public:
};

}  // namespace bs
