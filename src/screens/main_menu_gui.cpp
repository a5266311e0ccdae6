#include "screens/main_menu_gui.h"

#include "ads/advertisement_manager.h"
#include "feedback/floating_label.h"
#include "flow/daily_run.h"
#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "gui_effects/gui_canvas.h"
#include "platform/host/host_settings.h"
#include "platform/i18n/strings.h"
#include "playfield/saved_run.h"
#include "screens/gui_manager.h"
#include "feedback/host_toasts.h"

namespace bs {

BS_REGISTER_COMPONENT(MainMenuGUI)

namespace {
const StringKey kCoinGain{"menu.coinGain"};
const StringKey kNewGameTitle{"confirm.newGame.title"}, kNewGameMessage{"confirm.newGame.message"},
    kNewGame{"menu.newGame"}, kContinue{"menu.continue"};
const StringKey kDailyTitle{"confirm.daily.title"}, kDailyMessage{"confirm.daily.message"},
    kDailyKeep{"confirm.daily.keep"}, kDailyReplace{"confirm.daily.replace"};
// When the board asked for is of a past day (--daily, a shared link), not today's.
const StringKey kDailyMessageOther{"confirm.daily.messageOther"}, kDailyReplaceOther{"confirm.daily.replaceOther"};
}  // namespace

std::string MainMenuGUI::CoinGainText(int coins) {
    const std::string number = std::to_string(coins);
    if (Strings* strings = Strings::instance()) return strings->Format(kCoinGain, {{"coins", number}});
    return "+" + number;
}

void MainMenuGUI::Describe(TypeBuilder<MainMenuGUI>& t) {
    t.Field("continueButton", &MainMenuGUI::continueButton)
        .Field("newGameButton", &MainMenuGUI::newGameButton)
        .Field("playButton", &MainMenuGUI::playButton)
        .Field("coinGain", &MainMenuGUI::coinGain)
        .Field("savedRun", &MainMenuGUI::savedRun)
        .Method("OnPlayButtonClick", &MainMenuGUI::OnPlayButtonClick)
        .Method("OnContinueButtonClick", &MainMenuGUI::OnContinueButtonClick)
        .Method("OnDailyButtonClick", &MainMenuGUI::OnDailyButtonClick)
        .Method("OnSettingsButtonClick", &MainMenuGUI::OnSettingsButtonClick)
        .Method("OnStatisticsButtonClick", &MainMenuGUI::OnStatisticsButtonClick)
        .Method("OnShopButtonClick", &MainMenuGUI::OnShopButtonClick)
        .Method("OnShowRewardClick", &MainMenuGUI::OnShowRewardClick)
        .Method("OnRateButtonClick", &MainMenuGUI::OnRateButtonClick)
        .Requires<GameManager>()
        .Requires<GUIManager>()
        .Requires<ScoreHandler>();
}

void MainMenuGUI::OnPlayButtonClick() {
    const int kept = savedRun ? savedRun->KeptScore(false) : -1;
    if (kept < 0) {
        StartNewGame();
        return;
    }
    Ask({std::string(kNewGameTitle.key()),
         [kept] {
             Strings* strings = Strings::instance();
             return strings ? strings->Format(kNewGameMessage, {{"score", std::to_string(kept)}}) : std::to_string(kept);
         },
         std::string(kContinue.key()),
         std::string(kNewGame.key()),
         [this] { OnContinueButtonClick(); },
         [this] { StartNewGame(); }});
}

void MainMenuGUI::StartNewGame() {
    // Leaving first: a tutorial the new game opens comes in after the menu has gone.
    Leave();
    Need<GameManager>().StartGame();
}

void MainMenuGUI::Ask(ConfirmGUI::Question question) {
    ConfirmGUI* confirm = Need<GUIManager>().confirmGUI.get();
    if (!confirm) {
        Log::Warning("MainMenuGUI: no question panel in the scene; the kept run is kept");
        if (question.keep) question.keep();
        return;
    }
    HideHostCard();
    confirm->Ask(std::move(question));
}

void MainMenuGUI::Leave() {
    HideHostCard();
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

void MainMenuGUI::OnStatisticsButtonClick() {
    HideHostCard();
    Need<GUIManager>().ShowStatisticsGUI();
}

void MainMenuGUI::OnDailyButtonClick() { OpenDailyRun(DailyRun::Today()); }

void MainMenuGUI::OpenDailyRun(int wanted) {
    // The day's run goes on where it stood, and without a kept one the day's board starts.
    // One of another day can still be finished, for its own day: starting this one would
    // replace it, so the player is asked.
    SavedRun* saved = savedRun.get();
    const int day = saved && saved->dailyPresent ? saved->dailyRunDate : 0;
    const int kept = day != 0 ? saved->KeptScore(true) : -1;
    if (kept < 0) {
        StartDailyRun(wanted);
        return;
    }
    if (day == wanted) {
        ContinueDailyRun(wanted);
        return;
    }
    const bool today = wanted == DailyRun::Today();
    Ask({std::string(kDailyTitle.key()),
         [day, kept, wanted, today] {
             Strings* strings = Strings::instance();
             const std::string date = DailyRun::DateText(day), score = std::to_string(kept);
             if (!strings) return date + " " + score;
             return strings->Format(today ? kDailyMessage : kDailyMessageOther,
                                    {{"date", date}, {"score", score}, {"wanted", DailyRun::DateText(wanted)}});
         },
         std::string(kDailyKeep.key()),
         std::string((today ? kDailyReplace : kDailyReplaceOther).key()),
         [this, wanted] { ContinueDailyRun(wanted); },
         [this, wanted] { StartDailyRun(wanted); }});
}

void MainMenuGUI::StartDailyRun(int day) {
    // Leaving first, as for Play.
    Leave();
    Need<GameManager>().StartDailyGameOf(day);
}

void MainMenuGUI::ContinueDailyRun(int wanted) {
    Leave();
    // A kept run that cannot be read is dropped: the board asked for starts instead.
    if (!savedRun || !savedRun->ContinueDaily()) Need<GameManager>().StartDailyGameOf(wanted);
}

void MainMenuGUI::OnEnable() { RefreshContinueButton(); }

void MainMenuGUI::RefreshContinueButton() {
    const bool kept = savedRun && savedRun->present;
    if (continueButton) continueButton->SetActive(kept);
    if (newGameButton) newGameButton->SetActive(kept);
    if (playButton) playButton->SetActive(!kept);
}

void MainMenuGUI::OnContinueButtonClick() {
    if (!savedRun) {
        Log::Warning("MainMenuGUI.OnContinueButtonClick: no SavedRun in the scene");
        RefreshContinueButton();
        return;
    }
    if (!savedRun->Continue()) {
        // The run could not be read and is gone: the menu comes in again with Play in place of
        // Continue, since an element switched on without its entrance would stay unseen.
        RefreshContinueButton();
        if (GUICanvas* canvas = GetComponent<GUICanvas>()) canvas->activateCanvas();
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
