#include "flow/haptics.h"

#include "flow/game_manager.h"
#include "platform/input/input.h"
#include "settings/settings.h"

namespace bs {

BS_REGISTER_COMPONENT(Haptics)

namespace {
// Light and short for a burst, which comes often; heavy for the end.
constexpr RumbleRequest kBurst{.low = 0.25f, .high = 0.45f, .milliseconds = 40};
constexpr RumbleRequest kGameOver{.low = 0.8f, .high = 0.6f, .milliseconds = 300};

bool On() { return Settings::Current(SettingsTable::vibration) != 0; }
}  // namespace

void Haptics::Describe(TypeBuilder<Haptics>& t) { t.Requires<GameManager>(); }

void Haptics::Awake() { Need<GameManager>().gameOver.Connect(*this, &Haptics::GameOver); }

void Haptics::BrickBurst() {
    if (!On()) return;
    const double now = Engine::instance().unscaledTime();
    if (now - lastBurst_ < kBurstGap) return;
    lastBurst_ = now;
    Input::Rumble(kBurst);
}

void Haptics::GameOver() {
    if (On()) Input::Rumble(kGameOver);
}

}  // namespace bs
