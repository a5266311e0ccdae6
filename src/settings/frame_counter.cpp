#include "settings/frame_counter.h"

#include <cmath>

#include "platform/i18n/strings.h"
#include "platform/scene/field_checks.h"
#include "platform/ui/ui.h"
#include "settings/settings.h"

namespace bs {

BS_REGISTER_COMPONENT(FrameCounter)

namespace {
const StringKey kFps{"hud.fps"};
}

void FrameCounter::Describe(TypeBuilder<FrameCounter>& t) {
    t.Field("label", &FrameCounter::label).Field("window", &FrameCounter::window, AboveZero{60}).Shown("framesPerSecond", &FrameCounter::framesPerSecond);
}

void FrameCounter::Awake() {
    if (!label) label = GetComponent<Text>();
}

void FrameCounter::Update() {
    Text* text = label.get();
    if (!text) return;
    const bool on = Settings::instance() && Settings::instance()->Number(SettingsTable::frameCounter) != 0;
    if (text->enabled() != on) text->setEnabled(on);
    // Drawn frames, not game steps: a sped-up volley runs several steps per frame.
    const unsigned long long drawn = Time::drawnFrameCount();
    if (drawn == lastDrawn_) return;
    lastDrawn_ = drawn;
    seconds_ += Time::unscaledDeltaTime();
    ++frames_;
    if (seconds_ < window) return;
    framesPerSecond = static_cast<int>(std::lround(static_cast<float>(frames_) / seconds_));
    seconds_ = 0;
    frames_ = 0;
    if (Strings* strings = Strings::instance()) text->text = strings->Format(kFps, {{"fps", std::to_string(framesPerSecond)}});
    else text->text = std::to_string(framesPerSecond);
}

}  // namespace bs
