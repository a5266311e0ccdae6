#pragma once
// The main menu's button handlers.
#include "platform/scene/scene.h"

namespace bs {

class FloatingLabel;
class SavedRun;

class MainMenuGUI : public Component, public Singleton<MainMenuGUI> {
    BS_COMPONENT(MainMenuGUI, Component)
public:
    /// Shown above the play button only while a saved run can be continued.
    Ref<GameObject> continueButton;
    /// Rises by the menu's balance with the coins a video paid (optional).
    Ref<FloatingLabel> coinGain;
    /// The kept run that Continue and the daily run go on with; none in a scene without a board.
    Ref<SavedRun> savedRun;

    static void Describe(TypeBuilder<MainMenuGUI>& t);

    /// Starts a game, then hides the menu.
    void OnPlayButtonClick();
    /// Continues the saved run, then hides the menu; a run that cannot be read leaves the menu
    /// with only a new game on offer.
    void OnContinueButtonClick();
    /// Opens the settings above the menu.
    void OnSettingsButtonClick();
    /// Today's daily run: continued when one is kept for today, else started.
    void OnDailyButtonClick();
    /// Shows the continue button when a saved run is there, hides it otherwise.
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
};

}  // namespace bs
