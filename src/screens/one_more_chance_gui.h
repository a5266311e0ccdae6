#pragma once
// The continue offer shown at a game over until the player declines it.
#include <string>

#include "platform/scene/scene.h"

namespace bs {

class GameManager;
class OneMoreChanceGUI;
class RowsManager;
class SavedRun;
class ScoreHandler;

/// What a continue acts on once its video has closed, taken when it was asked for: the screen
/// may be gone by then while its game goes on, or the game may be gone too.
struct ContinueTargets {
    Ref<OneMoreChanceGUI> screen;
    Ref<GameManager> game;
    Ref<RowsManager> rows;
    Ref<SavedRun> savedRun;
    Ref<ScoreHandler> scores;
};

class OneMoreChanceGUI : public Component {
    BS_COMPONENT(OneMoreChanceGUI, Component)
public:
    /// The board whose lowest row a continue removes; none in a scene without one.
    Ref<RowsManager> rows;
    /// Where the board a continue leaves is kept; optional.
    Ref<SavedRun> savedRun;

    static void Describe(TypeBuilder<OneMoreChanceGUI>& t);

    void Activate();
    void Deactivate();
    /// Requests a rewarded video; watched to its end, it removes the lowest row and play goes on.
    void OnOneMoreChanceButtonClick();
    /// The player declines: the game ends for good, the game-over screen shows, then an interstitial.
    void OnGameOverButtonClick();
    /// What a continue asked for now acts on.
    ContinueTargets Targets();
    /// The continue video closed: a toast when not watched to its end, else the conversion
    /// reports, the offer hidden, the lowest row gone, play on (as far as `targets` are still there).
    static void OnContinueVideoClosed(const ContinueTargets& targets, bool watchedToEnd);
    /// The continue video failed: logged, and a toast.
    static void OnVideoError(const std::string& message);
    /// Removes up to three rows and resumes play with the continue used. Bindable: a control of
    /// the scene data may call it (the shipped screens bind none).
    void HandleShowResult();
};

}  // namespace bs
