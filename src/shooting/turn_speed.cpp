#include "shooting/turn_speed.h"

#include <string>

#include "flow/game_manager.h"
#include "game/execution_order.h"
#include "platform/i18n/strings.h"
#include "platform/ui/ui.h"
#include "settings/settings.h"
#include "shooting/balls_container.h"
#include "shooting/shoot_handler.h"

namespace bs {

BS_REGISTER_COMPONENT(TurnSpeed)

namespace {
const StringKey kSpeedText{"hud.speed"};
}  // namespace

void TurnSpeed::Describe(TypeBuilder<TurnSpeed>& t) {
    t.Field("speedButtonDelay", &TurnSpeed::speedButtonDelay,
            [](float s) { return s >= 0 ? std::string() : std::string("must be 0 or more seconds"); })
        .Field("startSpeed", &TurnSpeed::startSpeed,
               [](int s) {
                   const SettingRow& speeds = SettingsTable::startSpeed;
                   return speeds.Allows(s) ? std::string() : "must be " + speeds.Allowed();
               })
        .Field("finishStepsPerFrame", &TurnSpeed::finishStepsPerFrame,
               [](int s) { return s >= 1 && s <= 100000 ? std::string() : std::string("must be 1 to 100000"); })
        .Field("cueAfterFrames", &TurnSpeed::cueAfterFrames)
        .Field("speedButton", &TurnSpeed::speedButton)
        .Field("finishButton", &TurnSpeed::finishButton)
        .Field("speedLabel", &TurnSpeed::speedLabel)
        .Field("finishCue", &TurnSpeed::finishCue)
        .Shown("speed", &TurnSpeed::speed)
        .Shown("finishing", &TurnSpeed::finishing)
        .Shown("volleySeconds", &TurnSpeed::volleySeconds)
        .Method("OnSpeedButtonClick", &TurnSpeed::OnSpeedButtonClick)
        .Method("OnFinishButtonClick", &TurnSpeed::OnFinishButtonClick)
        .Order(ExecutionOrder::TurnSpeed)
        .Requires<GameManager>()
        .Requires<ShootHandler>()
        .Requires<BallsContainer>();
}

void TurnSpeed::Awake() {
    if (Settings* settings = Settings::instance()) settings->changed.Connect(*this, &TurnSpeed::OnSettingChanged);
    speed = 1;
    Apply();
}

void TurnSpeed::OnSettingChanged(const SettingRow& row, const SettingValue& value) {
    if (&row == &SettingsTable::startSpeed) startSpeed = std::get<int>(value);
}

void TurnSpeed::Update() {
    bool playing = Need<GameManager>().gameState == GameState::game;
    bool volley = playing && (Need<ShootHandler>().isShooting || Need<BallsContainer>().childCount() > 0);
    if (volley && !inVolley_) {
        inVolley_ = true;
        speed = startSpeed;
        volleySeconds = 0;
    } else if (!volley && inVolley_) {
        // The turn is over: the next row comes in at normal speed.
        inVolley_ = false;
        speed = 1;
        finishing = false;
        volleySeconds = 0;
    }
    if (inVolley_) volleySeconds += Time::deltaTime();
    Apply();
}

std::string TurnSpeed::SpeedText(int speed) {
    const std::string number = std::to_string(speed);
    if (Strings* strings = Strings::instance()) return strings->Format(kSpeedText, {{"speed", number}});
    return "\xC3\x97" + number;  // ×N
}

bool TurnSpeed::buttonsShown() const { return inVolley_ && !finishing && volleySeconds >= speedButtonDelay; }

void TurnSpeed::Apply() {
    Time::setStepsPerFrame(finishing ? finishStepsPerFrame : speed);
    bool shown = buttonsShown();
    if (speedButton) speedButton->SetActive(shown);
    if (finishButton) finishButton->SetActive(shown);
    if (speedLabel) speedLabel->text = SpeedText(speed);
    if (finishCue)
        finishCue->SetActive(finishing && Time::drawnFrameCount() >= finishStartFrame_ + static_cast<unsigned>(cueAfterFrames));
}

void TurnSpeed::OnSpeedButtonClick() {
    if (!inVolley_ || finishing) return;
    speed = speed >= 8 ? 1 : speed * 2;
    Apply();
}

void TurnSpeed::OnFinishButtonClick() {
    if (!inVolley_ || finishing) return;
    finishing = true;
    finishStartFrame_ = Time::drawnFrameCount();
    Apply();
}

}  // namespace bs
