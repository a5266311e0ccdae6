#pragma once
// Speeds up a long volley and finishes it at once on request. A faster game runs more whole
// game steps per drawn frame, never longer ones, so every ball takes the same path at every
// speed and a finished turn ends exactly as a watched one would.
#include <string>

#include "platform/scene/scene.h"
#include "settings/setting_row.h"

namespace bs {

class Text;

class TurnSpeed : public Component, public Singleton<TurnSpeed> {
    BS_COMPONENT(TurnSpeed, Component)
public:
    /// Seconds of game time a volley runs before the speed and finish buttons show.
    float speedButtonDelay = 3.0f;
    /// Speed of every new volley (1, 2, 4 or 8); the settings' start speed replaces the scene's
    /// value when there are settings.
    int startSpeed = 1;
    /// Game steps per drawn frame while a turn is being finished; the window's step budget
    /// keeps it responsive.
    int finishStepsPerFrame = 4000;
    /// Drawn frames of finishing after which the progress cue shows.
    int cueAfterFrames = 3;
    Ref<GameObject> speedButton;
    Ref<GameObject> finishButton;
    Ref<Text> speedLabel;
    Ref<GameObject> finishCue;

    /// Current speed: game steps per drawn frame outside finishing.
    int speed = 1;
    /// True from the finish button until the balls are home.
    bool finishing = false;
    /// Game seconds the running volley has lasted.
    float volleySeconds = 0;

    static void Describe(TypeBuilder<TurnSpeed>& t);
    void Awake() override;
    void Update() override;

    /// The speed button: ×2 → ×4 → ×8, then back to ×1.
    void OnSpeedButtonClick();
    /// The finish button: the rest of the volley runs without being watched.
    void OnFinishButtonClick();
    /// What the speed button says at `speed` (its label beside the speed icon: "×2").
    static std::string SpeedText(int speed);
    /// Whether a volley is running (balls fired and not all home).
    bool volleyRunning() const { return inVolley_; }
    /// Whether the speed and finish buttons are on screen.
    bool buttonsShown() const;

private:
    void Apply();
    void OnSettingChanged(const SettingRow& row, const SettingValue& value);

    bool inVolley_ = false;
    unsigned long long finishStartFrame_ = 0;
};

}  // namespace bs
