#pragma once
// The shop's overlay: the caption, the selected item's price, and its buy, use and back buttons.
#include "platform/scene/scene.h"

namespace bs {

class Text;

class ShopGUI : public Component, public Singleton<ShopGUI> {
    BS_COMPONENT(ShopGUI, Component)
public:
    /// Caption above the strip.
    Ref<Text> selectedItemText;
    /// Price of the selected item; hidden, with priceIcon, for an item already owned.
    Ref<Text> selectedItemPriceText;
    /// The coin beside the price (optional).
    Ref<GameObject> priceIcon;
    /// Buy button; shown only for a locked selected item.
    Ref<GameObject> unlockButton;
    /// Use button; shown only for an unlocked selected item.
    Ref<GameObject> playButton;
    /// The caption: a key of the string tables.
    std::string caption = "shop.caption";

    /// Back to the main menu; the shop closes.
    void OnBackButtonClick();
    /// Buys the selected item when the balance covers its price; otherwise a toast says the
    /// coins are too few.
    void onUnlockButtonClick();
    /// Back to the main menu wearing the selected item.
    void onPlayButtonClick();

    static void Describe(TypeBuilder<ShopGUI>& t);
    void Start() override;
    void Update() override;
};

}  // namespace bs
