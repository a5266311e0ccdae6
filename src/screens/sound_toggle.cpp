#include "screens/sound_toggle.h"

#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/ui/ui.h"
#include "settings/settings.h"

namespace bs {

void SoundToggle::Toggle(Button* soundButton, const std::string& soundEnabledImage,
                         const std::string& soundDisabledImage) {
    bool turnOn = AudioListener::volume() == 0.0f;
    Image* image = soundButton ? dynamic_cast<Image*>(soundButton->tintedGraphic()) : nullptr;
    if (image) image->sprite = turnOn ? soundEnabledImage : soundDisabledImage;
    else Log::Warning("sound button has no image to show the sound setting on");
    // The settings keep the choice (and the volume it turns back on at) across runs.
    if (Settings* settings = Settings::instance()) settings->Set(SettingsTable::sound, turnOn ? 1 : 0);
    else AudioListener::setVolume(turnOn ? 1.0f : 0.0f);
}

}  // namespace bs
