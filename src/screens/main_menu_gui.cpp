#include "screens/main_menu_gui.h"

#include "ads/advertisement_manager.h"
#include "feedback/floating_label.h"
#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "platform/host/host_settings.h"
#include "platform/i18n/strings.h"
#include "playfield/saved_run.h"
#include "screens/gui_manager.h"
#include "feedback/host_toasts.h"

namespace bs {

BS_REGISTER_COMPONENT(MainMenuGUI)

namespace {
const StringKey kCoinGain{"menu.coinGain"};
}  // namespace

std::string MainMenuGUI::CoinGainText(int coins) {
    const std::string number = std::to_string(coins);
    if (Strings* strings = Strings::instance()) return strings->Format(kCoinGain, {{"coins", number}});
    return "+" + number;
}

void MainMenuGUI::Describe(TypeBuilder<MainMenuGUI>& t) {
    t.Field("continueButton", &MainMenuGUI::continueButton)
        .Field("coinGain", &MainMenuGUI::coinGain)
        .Field("savedRun", &MainMenuGUI::savedRun)
        .Method("OnPlayButtonClick", &MainMenuGUI::OnPlayButtonClick)
        .Method("OnContinueButtonClick", &MainMenuGUI::OnContinueButtonClick)
        .Method("OnDailyButtonClick", &MainMenuGUI::OnDailyButtonClick)
        .Method("OnSettingsButtonClick", &MainMenuGUI::OnSettingsButtonClick)
        .Method("OnShopButtonClick", &MainMenuGUI::OnShopButtonClick)
        .Method("OnShowRewardClick", &MainMenuGUI::OnShowRewardClick)
        .Method("OnRateButtonClick", &MainMenuGUI::OnRateButtonClick)
        .Requires<GameManager>()
        .Requires<GUIManager>()
        .Requires<ScoreHandler>();
}

void MainMenuGUI::OnPlayButtonClick() {
    // Leaving first: a tutorial the new game opens comes in after the menu has gone.
    Leave();
    Need<GameManager>().StartGame();
}

void MainMenuGUI::Leave() {
    HideHostCard();
    // Not one of the canvas's elements (it is off when the screen is made): it goes at once.
    if (continueButton) continueButton->SetActive(false);
    Need<GUIManager>().Leave(gameObject());
}

void MainMenuGUI::HideHostCard() {
    // The host's recommendation card is for the menu: it never stays over the board, the shop
    // or a panel opened above the menu.
    if (AdvertisementManager* ads = AdvertisementManager::instance()) ads->HideGridGame();
}

void MainMenuGUI::OnSettingsButtonClick() {
    HideHostCard();
    Need<GUIManager>().ShowSettingsGUI();
}

void MainMenuGUI::OnDailyButtonClick() {
    // Leaving first, as for Play. Today's daily run goes on where it stood; otherwise today's
    // board starts afresh.
    Leave();
    SavedRun* saved = savedRun.get();
    if (!saved || !saved->dailyPresent || !saved->ContinueDaily()) Need<GameManager>().StartDailyGame();
}

void MainMenuGUI::OnEnable() { RefreshContinueButton(); }

void MainMenuGUI::RefreshContinueButton() {
    if (!continueButton) return;
    continueButton->SetActive(savedRun && savedRun->present);
}

void MainMenuGUI::OnContinueButtonClick() {
    if (!savedRun) {
        Log::Warning("MainMenuGUI.OnContinueButtonClick: no SavedRun in the scene");
        RefreshContinueButton();
        return;
    }
    if (!savedRun->Continue()) {
        RefreshContinueButton();
        return;
    }
    Leave();
}

void MainMenuGUI::OnShopButtonClick() {
    GUIManager& gui = Need<GUIManager>();
    // Hiding the menu with no shop to show would leave the player on an empty screen.
    if (gui.shopAvailable()) Leave();
    gui.ShowShopGUI();
}

void MainMenuGUI::OnShowRewardClick() {
    // The video closes in the host's step, when this menu (and its scene) may be gone.
    Ref<MainMenuGUI> self(this);
    AdvertisementManager& ads = AdvertisementManager::FindOrCreate();
    ads.ShowVideoAd(
        HostSettings::Current().rewardedVideoAdId,
        [self, ads = Ref<AdvertisementManager>(&ads)](bool watchedToEnd, int) {
            if (!watchedToEnd) {
                HostToasts::Show(HostToasts::kNotWatchedToEnd);
                return;
            }
            if (ads) ads->ReportRewardWatched();
            // Whatever scene is up by then keeps the records: the coins are paid to it.
            ScoreHandler* scores = ScoreHandler::instance();
            if (!scores) {
                Log::Warning("MainMenuGUI.OnShowRewardClick: no ScoreHandler in the scene");
                return;
            }
            // Stored at once: the player watched a video for these coins, quitting must not lose them.
            scores->increaseSpecialPoints(kRewardCoins);
            if (self && self->coinGain) self->coinGain->Play(CoinGainText(kRewardCoins));
        },
        [](int, const std::string& message) {
            Log::Error("Error->" + message);
            HostToasts::Show(HostToasts::kLoadFailed);
        });
}

void MainMenuGUI::OnRateButtonClick() { Log::Info("MainMenuGUI.OnRateButtonClick: rating not available"); }

}  // namespace bs
