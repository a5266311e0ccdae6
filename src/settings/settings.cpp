#include "settings/settings.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/host/host_sdk.h"
#include "platform/i18n/strings.h"

namespace bs {

BS_REGISTER_COMPONENT(Settings)

namespace {
bool ValidSpeed(int s) { return s == 1 || s == 2 || s == 4 || s == 8; }
}  // namespace

void Settings::Describe(TypeBuilder<Settings>& t) {
    t.Field("languageKey", &Settings::languageKey)
        .Field("soundOnKey", &Settings::soundOnKey)
        .Field("volumeKey", &Settings::volumeKey)
        .Field("aimGuideKey", &Settings::aimGuideKey)
        .Field("startSpeedKey", &Settings::startSpeedKey)
        .Field("reducedMotionKey", &Settings::reducedMotionKey)
        .Field("frameCounterKey", &Settings::frameCounterKey)
        .Shown("language", &Settings::language)
        .Shown("soundOn", &Settings::soundOn)
        .Shown("volume", &Settings::volume)
        .Shown("aimGuide", &Settings::aimGuide)
        .Shown("startSpeed", &Settings::startSpeed)
        .Shown("reducedMotion", &Settings::reducedMotion)
        .Shown("frameCounter", &Settings::frameCounter)
        .Method("NextLanguage", &Settings::NextLanguage)
        .Method("ToggleSound", &Settings::ToggleSound)
        .Method("VolumeUp", &Settings::VolumeUp)
        .Method("VolumeDown", &Settings::VolumeDown)
        .Method("NextAimGuide", &Settings::NextAimGuide)
        .Method("NextStartSpeed", &Settings::NextStartSpeed)
        .Method("ToggleReducedMotion", &Settings::ToggleReducedMotion)
        .Method("ToggleFrameCounter", &Settings::ToggleFrameCounter);
}

void Settings::Awake() {
    language = HostStorage::GetString(languageKey, "");
    soundOn = HostStorage::GetInt(soundOnKey, 1) != 0;
    volume = std::clamp(HostStorage::GetInt(volumeKey, 100), 0, 100);
    int guide = HostStorage::GetInt(aimGuideKey, 0);
    aimGuide = guide >= 0 && guide <= static_cast<int>(AimGuide::bounce) ? static_cast<AimGuide>(guide) : AimGuide::fading;
    int speed = HostStorage::GetInt(startSpeedKey, 1);
    startSpeed = ValidSpeed(speed) ? speed : 1;
    reducedMotion = HostStorage::GetInt(reducedMotionKey, 0) != 0;
    frameCounter = HostStorage::GetInt(frameCounterKey, 0) != 0;
}

void Settings::Start() {
    // --lang holds for the run it starts; a choice made in the settings afterwards still applies.
    if (Strings* strings = Strings::instance(); strings && !strings->languageForced) ApplyLanguage();
    AudioListener::setVolume(listenerVolume());
    ApplySpeed();
}

void Settings::ApplyLanguage() const {
    Strings* strings = Strings::instance();
    if (!strings || language.empty()) return;
    if (strings->Has(language)) strings->SetLanguage(language);
    else Log::Warning("Settings: the stored language \"" + language + "\" has no string table; keeping " + strings->language());
}

void Settings::ApplySpeed() { startSpeedApplied.Emit(startSpeed, false); }

void Settings::SetLanguage(const std::string& code) {
    Strings* strings = Strings::instance();
    if (strings && !strings->Has(code)) {
        Log::Warning("Settings: no string table for the language \"" + code + "\"");
        return;
    }
    language = code;
    HostStorage::SetString(languageKey, code);
    ApplyLanguage();
}

void Settings::SetSoundOn(bool on) {
    soundOn = on;
    HostStorage::SetInt(soundOnKey, on ? 1 : 0);
    AudioListener::setVolume(listenerVolume());
}

void Settings::SetVolume(int value) {
    volume = std::clamp(value, 0, 100);
    HostStorage::SetInt(volumeKey, volume);
    AudioListener::setVolume(listenerVolume());
}

void Settings::SetAimGuide(AimGuide guide) {
    aimGuide = guide;
    HostStorage::SetInt(aimGuideKey, static_cast<int>(guide));
}

void Settings::SetStartSpeed(int speed) {
    if (!ValidSpeed(speed)) {
        Log::Warning("Settings: a start speed must be 1, 2, 4 or 8, not " + std::to_string(speed));
        return;
    }
    startSpeed = speed;
    HostStorage::SetInt(startSpeedKey, speed);
    startSpeedApplied.Emit(speed, true);
}

void Settings::SetReducedMotion(bool on) {
    reducedMotion = on;
    HostStorage::SetInt(reducedMotionKey, on ? 1 : 0);
}

void Settings::SetFrameCounter(bool on) {
    frameCounter = on;
    HostStorage::SetInt(frameCounterKey, on ? 1 : 0);
}

void Settings::NextLanguage() {
    Strings* strings = Strings::instance();
    if (!strings) return;
    std::vector<std::string> codes = strings->languages();
    auto it = std::find(codes.begin(), codes.end(), strings->language());
    size_t next = it == codes.end() ? 0 : static_cast<size_t>(it - codes.begin() + 1) % codes.size();
    SetLanguage(codes[next]);
}

void Settings::ToggleSound() { SetSoundOn(!soundOn); }
void Settings::VolumeUp() { SetVolume(volume + 10); }
void Settings::VolumeDown() { SetVolume(volume - 10); }

void Settings::NextAimGuide() {
    SetAimGuide(static_cast<AimGuide>((static_cast<int>(aimGuide) + 1) % (static_cast<int>(AimGuide::bounce) + 1)));
}

void Settings::NextStartSpeed() { SetStartSpeed(startSpeed >= 8 ? 1 : startSpeed * 2); }
void Settings::ToggleReducedMotion() { SetReducedMotion(!reducedMotion); }
void Settings::ToggleFrameCounter() { SetFrameCounter(!frameCounter); }

}  // namespace bs
