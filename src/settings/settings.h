#pragma once
// The player's choices: sound, language, aim guide, start speed, reduced motion, frame
// counter. Each is stored the moment it changes and applied at once; all are read at start.
#include <string>

#include "platform/data/enum_names.h"
#include "platform/scene/scene.h"
#include "platform/scene/signal.h"

namespace bs {

/// The aim guide: fading out as the score grows (hideHelpLineAfterXScore), always shown, or
/// always shown with the first bounce.
BS_ENUM(AimGuide, fading, always, bounce)

class Settings : public Component, public Singleton<Settings> {
    BS_COMPONENT(Settings, Component)
public:
    /// Store keys (integers, the language a string; a key not stored reads as the default).
    std::string languageKey = "LANGUAGE";
    std::string soundOnKey = "SOUNDON";
    std::string volumeKey = "SOUNDVOLUME";
    std::string aimGuideKey = "AIMGUIDE";
    std::string startSpeedKey = "STARTSPEED";
    std::string reducedMotionKey = "REDUCEDMOTION";
    std::string frameCounterKey = "FRAMECOUNTER";

    /// The language chosen in the settings; empty: the system's (or --lang's).
    std::string language;
    bool soundOn = true;
    /// Sound volume while on, 0 .. 100.
    int volume = 100;
    AimGuide aimGuide = AimGuide::fading;
    /// Speed a volley starts at: 1, 2, 4 or 8 (--speed overrides it for one run).
    int startSpeed = 1;
    /// Screens appear at rest and the ambient effects stand still.
    bool reducedMotion = false;
    /// Frames per second shown in a corner.
    bool frameCounter = false;
    /// The start speed to apply: the stored one at start (`chosen` false: a speed the command
    /// line set for the run wins), or one the player just chose (`chosen` true).
    Signal<int, bool> startSpeedApplied;

    static void Describe(TypeBuilder<Settings>& t);
    /// Reads every choice from the store.
    void Awake() override;
    /// Applies them all, once every manager is there.
    void Start() override;

    /// Each stores the choice at once and applies it.
    void SetLanguage(const std::string& code);
    void SetSoundOn(bool on);
    /// `value` is clamped to 0 .. 100.
    void SetVolume(int value);
    void SetAimGuide(AimGuide guide);
    /// 1, 2, 4 or 8; other values are refused with a warning.
    void SetStartSpeed(int speed);
    void SetReducedMotion(bool on);
    void SetFrameCounter(bool on);

    /// Bindable steps for the settings screen's buttons.
    void NextLanguage();
    void ToggleSound();
    void VolumeUp();
    void VolumeDown();
    void NextAimGuide();
    void NextStartSpeed();
    void ToggleReducedMotion();
    void ToggleFrameCounter();

    /// The listener's volume the choices ask for: 0 when off, else volume / 100.
    float listenerVolume() const { return soundOn ? static_cast<float>(volume) / 100.0f : 0.0f; }
    /// Whether motion should be left out (false without a Settings in the scene).
    static bool ReduceMotion() { return instance() && instance()->reducedMotion; }

private:
    void ApplyLanguage() const;
    void ApplySpeed();
};

}  // namespace bs
