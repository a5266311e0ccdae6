#pragma once
// The continue offer shown at a game over until the player declines it.
#include <string>

#include "platform/scene/scene.h"

namespace bs {

class OneMoreChanceGUI : public Component {
    BS_COMPONENT(OneMoreChanceGUI, Component)
public:
    static void Describe(TypeBuilder<OneMoreChanceGUI>& t);

    void Activate();
    void Deactivate();
    /// Requests a rewarded video; watched to its end, it removes the lowest row and play goes on.
    void OnOneMoreChanceButtonClick();
    /// The player declines: the game ends for good, the game-over screen shows, then an interstitial.
    void OnGameOverButtonClick();
    /// The continue video closed (`screen` may be gone by then): a toast when not watched to
    /// its end, else the conversion reports, the offer hidden, the lowest row gone, play on.
    static void OnContinueVideoClosed(OneMoreChanceGUI* screen, bool watchedToEnd);
    /// The continue video failed: logged, and a toast.
    static void OnVideoError(const std::string& message);
    /// Removes up to three rows and resumes play with the continue used. Bindable: a control of
    /// the scene data may call it (the shipped screens bind none).
    void HandleShowResult();
};

}  // namespace bs
