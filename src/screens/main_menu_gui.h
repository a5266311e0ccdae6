#pragma once
// The main menu's button handlers.
#include "platform/scene/scene.h"
#include "screens/confirm_gui.h"

namespace bs {

class FloatingLabel;
class SavedRun;

class MainMenuGUI : public Component, public Singleton<MainMenuGUI> {
    BS_COMPONENT(MainMenuGUI, Component)
public:
    /// The main button while a saved run can be continued (the keys' focus takes it first);
    /// hidden otherwise.
    Ref<GameObject> continueButton;
    /// Shown with the continue button: a new game, which asks before it replaces the kept run.
    Ref<GameObject> newGameButton;
    /// The main button while no run is kept; hidden while one is.
    Ref<GameObject> playButton;
    /// Rises by the menu's balance with the coins a video paid (optional).
    Ref<FloatingLabel> coinGain;
    /// The kept run that Continue and the daily run go on with; none in a scene without a board.
    Ref<SavedRun> savedRun;

    static void Describe(TypeBuilder<MainMenuGUI>& t);

    /// Starts a game and hides the menu; with a run kept, asks first whether to continue it or
    /// replace it.
    void OnPlayButtonClick();
    /// Hides the menu and starts a new game, asking nothing.
    void StartNewGame();
    /// Continues the saved run, then hides the menu; a run that cannot be read leaves the menu,
    /// come in again, with only a new game on offer.
    void OnContinueButtonClick();
    /// Opens the settings above the menu.
    void OnSettingsButtonClick();
    /// Opens the lifetime statistics above the menu.
    void OnStatisticsButtonClick();
    /// Today's daily run: continued when one is kept for today, started when none is kept; a
    /// kept run of an earlier day asks whether to finish it or start today's.
    void OnDailyButtonClick();
    /// The daily run of `day` (yyyymmdd, up to today), as the daily entry opens today's: the
    /// kept run continued when it is that day's, that day's board started when none is kept,
    /// and the player asked when the kept one is of another day.
    void OpenDailyRun(int day);
    /// Shows the continue and new game buttons when a saved run is there, the play button
    /// otherwise.
    void RefreshContinueButton();
    /// Hides the menu and opens the shop (the menu stays while there is no shop).
    void OnShopButtonClick();
    /// Coins a main-menu video watched to its end pays.
    static constexpr int kRewardCoins = 100;
    /// The words that rise by the balance for `coins` gained ("+100"), in the language in use.
    static std::string CoinGainText(int coins);
    /// Requests a rewarded video; watched to its end, it reports the conversion and pays
    /// kRewardCoins, stored at once.
    void OnShowRewardClick();
    void OnRateButtonClick();
    /// Hides the menu with its exit motion; the host's game panel goes at once.
    void Leave();

    void OnEnable() override;

private:
    static void HideHostCard();
    // Puts the question to the player; a scene without the question's panel keeps the run.
    void Ask(ConfirmGUI::Question question);
    void StartDailyRun(int day);
    void ContinueDailyRun(int wanted);
};

}  // namespace bs
