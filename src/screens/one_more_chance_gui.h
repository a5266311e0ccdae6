#pragma once
// The continue offer shown at a game over until the player declines it.
#include "platform/scene.h"

namespace bs {

class OneMoreChanceGUI : public Component {
    BS_COMPONENT(OneMoreChanceGUI, Component)
public:
    static void Describe(TypeBuilder<OneMoreChanceGUI>& t);

    void Activate();
    void Deactivate();
    /// Continue after a rewarded video; the ads are not there yet, so it only logs.
    void OnOneMoreChanceButtonClick();
    /// The player declines: the game ends for good and the game-over screen shows.
    void OnGameOverButtonClick();
    /// Removes up to three rows and resumes play with the continue used; no flow calls it.
    void HandleShowResult();
};

}  // namespace bs
