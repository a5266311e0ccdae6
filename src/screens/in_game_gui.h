#pragma once
// The in-game display's pause and tutorial buttons, and the daily run's name on its bar.
#include "platform/scene/scene.h"

namespace bs {

class RectTransform;
class Text;

class InGameGUI : public Component, public Singleton<InGameGUI> {
    BS_COMPONENT(InGameGUI, Component)
public:
    /// The daily run's name and day while one is played; empty in a normal game. Optional.
    Ref<Text> dailyTitle;
    /// The score, which rises by dailyScoreLift (reference pixels) in a daily run to make
    /// room for the title below it. Optional.
    Ref<RectTransform> score;
    float dailyScoreLift = 0;

    static void Describe(TypeBuilder<InGameGUI>& t);

    void OnPauseButtonClick();
    /// Reopens the tutorial at any time.
    void OnTutorialButtonClick();
    void Awake() override;
    /// Follows the game in play: a daily run names itself and its day.
    void Update() override;

private:
    Vector2 scoreAt_;
};

}  // namespace bs
