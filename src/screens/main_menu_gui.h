#pragma once
// The main menu's button handlers.
#include "platform/scene.h"

namespace bs {

class MainMenuGUI : public Component, public Singleton<MainMenuGUI> {
    BS_COMPONENT(MainMenuGUI, Component)
public:
    static void Describe(TypeBuilder<MainMenuGUI>& t);

    /// Starts a game, then hides the menu.
    void OnPlayButtonClick();
    /// Hides the menu and opens the shop (the menu stays while there is no shop).
    void OnShopButtonClick();
    /// Coins a main-menu video watched to its end pays.
    static constexpr int kRewardCoins = 100;
    /// Requests a rewarded video; watched to its end, it reports the conversion and pays
    /// kRewardCoins, stored at once.
    void OnShowRewardClick();
    void OnRateButtonClick();

};

}  // namespace bs
