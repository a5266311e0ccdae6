#pragma once
// The game as the start-up's own code sees it (the bot, the dumps, the benchmarks' full board):
// the managers of the loaded scenes, found by one walk over them. Code outside the scene reads the
// game through this view and never through the managers' own slots.
#include "platform/base/object.h"

namespace bs {

class AdvertisementManager;
class BallsContainer;
class Engine;
class GameBounds;
class GameManager;
class GUIManager;
class InGameGUI;
class MainBall;
class MainMenuGUI;
class Pointer;
class RowsGenerator;
class RowsManager;
class SavedRun;
class ScoreHandler;
class ScrollHandler;
class ShootHandler;
class ShopHandler;
class StuckFixer;
class TurnSpeed;

/// Each manager of the loaded scenes (inactive objects included, objects on their way out left
/// out), or null where there is none; one that goes later reads as null.
struct GameScene {
    Ref<GameManager> game;
    Ref<ScoreHandler> scores;
    Ref<GUIManager> gui;
    Ref<InGameGUI> inGame;
    Ref<MainMenuGUI> mainMenu;
    Ref<RowsManager> rows;
    Ref<RowsGenerator> generator;
    Ref<GameBounds> bounds;
    Ref<SavedRun> savedRun;
    Ref<ShootHandler> shooter;
    Ref<BallsContainer> balls;
    Ref<Pointer> launcher;
    Ref<MainBall> mainBall;
    Ref<TurnSpeed> turnSpeed;
    Ref<StuckFixer> stuckFixer;
    Ref<ShopHandler> shop;
    Ref<ScrollHandler> scroll;
    Ref<AdvertisementManager> ads;

    /// Walks every scene `engine` has loaded, the one kept across loads last.
    static GameScene Find(Engine& engine);
};

/// A GameScene kept between frames and found again only when the active scene has changed or its
/// game controller has gone, for code that reads the game every frame.
class GameSceneWatch {
public:
    /// The view of the scenes loaded now.
    const GameScene& Current(Engine& engine);

private:
    GameScene scene_;
    const void* activeScene_ = nullptr;
};

}  // namespace bs
