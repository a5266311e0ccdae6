#pragma once
// Owns the game's phase: starts a game, resets every per-game manager, ends a game. The board,
// the launcher and the screens sit above it: it says what happened and they listen.
#include "flow/game_state.h"
#include "platform/scene/scene.h"
#include "platform/scene/signal.h"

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

    /// A new game is about to be set up (a normal one or a daily run: see dailyDate).
    Signal<> gameStarting;
    /// Every per-game manager goes back to the start of a game (the score is reset already).
    /// Each resets only its own part and reads no other's, so their order does not matter.
    Signal<> gameReset;
    /// A new game is set up; play begins right after (the tutorial opens on the very first).
    Signal<> gameStarted;
    /// The game just ended: the state is `gameover` and its sound plays. The continue offer or
    /// the game-over screen follows (oneMoreChanceUsed says which).
    Signal<> gameOver;
    /// The game in play is over for good, its score final: its game-over screen comes (the
    /// continue declined or used), or it is restarted. Before anything is reset.
    Signal<> gameEnded;

    static void Describe(TypeBuilder<GameManager>& t);

    /// Resets, opens the tutorial on the very first game, then enters `game`.
    void StartGame();
    /// Starts today's daily run: a game whose random stream is seeded from the date, so every
    /// player gets the same board that day; its score counts for the day's best.
    void StartDailyGame();
    /// Starts the daily run of the day `day` (yyyymmdd, a real date up to today): that day's
    /// board, its score counting for that day's best (ScoreHandler::increaseScore).
    void StartDailyGameOf(int day);
    /// Ends the game in play (gameEnded) and starts one of the same kind: the same day's board
    /// for a daily run, else a normal game.
    void RestartGame();
    /// Brings every per-game manager back to the start of a game, in a fixed order.
    void ResetGame();
    /// Enters `gameover`, plays its sound and says so (gameOver).
    void GameOver();

    void Awake() override;

private:
    void Begin();
};

}  // namespace bs
