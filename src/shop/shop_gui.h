#pragma once
// The shop's overlay: the caption, the selected item's price, and its buy, use and back buttons.
// The screens show it and take it away; it says when the player leaves it.
#include "platform/scene/scene.h"
#include "platform/scene/signal.h"

namespace bs {

class ShopHandler;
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
    /// Use button; shown only for an unlocked selected item that is not the one in use.
    Ref<GameObject> playButton;
    /// Says the selected item is the one in use, in the use button's place (optional).
    Ref<GameObject> inUseLabel;
    /// The caption: a key of the string tables.
    std::string caption = "shop.caption";
    /// The player left the shop (back, or use): the overlay is to leave and the main menu to
    /// come back. The strip goes when the overlay is off.
    Signal<> closed;

    /// Starts the strip and its input; the overlay itself is shown by whoever opens the shop.
    void Open();
    /// Back to the main menu; the shop closes.
    void OnBackButtonClick();
    /// Buys the selected item when the balance covers its price; otherwise a toast says the
    /// coins are too few.
    void onUnlockButtonClick();
    /// Back to the main menu wearing the selected item.
    void onPlayButtonClick();

    static void Describe(TypeBuilder<ShopGUI>& t);
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Close();

    Ref<ShopHandler> handler_;
    // Closed and on its way out: the selection's price and buttons go at once.
    bool closing_ = false;
};

}  // namespace bs
