#include "shop/shop_gui.h"

#include "feedback/host_toasts.h"
#include "flow/score_handler.h"
#include "platform/i18n/strings.h"
#include "platform/ui/ui.h"
#include "shop/shop_handler.h"

namespace bs {
namespace {

void Show(GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

// Shows the buy or use button, live: hidden when the overlay last left or came in, it missed
// the canvas making its buttons dead and live again.
void ShowButton(GameObject* o, bool shown) {
    if (o && shown && !o->activeSelf())
        for (Button* b : o->GetComponents<Button>()) b->interactable = true;
    Show(o, shown);
}

}  // namespace

BS_REGISTER_COMPONENT(ShopGUI)

void ShopGUI::Describe(TypeBuilder<ShopGUI>& t) {
    t.Field("selectedItemText", &ShopGUI::selectedItemText)
        .Field("selectedItemPriceText", &ShopGUI::selectedItemPriceText)
        .Field("unlockButton", &ShopGUI::unlockButton)
        .Field("priceIcon", &ShopGUI::priceIcon)
        .Field("playButton", &ShopGUI::playButton)
        .Field("inUseLabel", &ShopGUI::inUseLabel)
        .Field("caption", &ShopGUI::caption, Strings::CheckKey)
        .Method("OnBackButtonClick", &ShopGUI::OnBackButtonClick)
        .Method("onUnlockButtonClick", &ShopGUI::onUnlockButtonClick)
        .Method("onPlayButtonClick", &ShopGUI::onPlayButtonClick)
        .Requires<ShopHandler>()
        .Requires<ScoreHandler>();
}

void ShopGUI::Awake() { handler_ = &Need<ShopHandler>(); }

void ShopGUI::OnEnable() { closing_ = false; }

void ShopGUI::OnDisable() {
    // The strip stays in view behind the overlay's exit, and goes with it.
    if (ShopHandler* shop = handler_.get()) shop->HideStrip();
}

void ShopGUI::Open() { Need<ShopHandler>().Activate(); }

void ShopGUI::Close() {
    Need<ShopHandler>().Deactivate();
    closing_ = true;
    closed.Emit();
}

void ShopGUI::Start() {
    for (GameObject* o : {unlockButton.get(), playButton.get(), inUseLabel.get()}) Show(o, false);
}

void ShopGUI::Update() {
    if (selectedItemText) selectedItemText->key = caption;
    const ShopHandler& shop = Need<ShopHandler>();
    ShopItem* item = shop.selectedItem.get();
    // Leaving, the price and the buy or use button go at once: they come and go with the
    // selection, so they are none of the canvas's elements with an exit of their own.
    const bool leaving = closing_;
    if (!item || leaving) {
        if (leaving) {
            for (GameObject* o : {unlockButton.get(), playButton.get(), inUseLabel.get(), priceIcon.get()}) Show(o, false);
            if (selectedItemPriceText) Show(&selectedItemPriceText->gameObject(), false);
        }
        return;
    }
    if (selectedItemPriceText) {
        selectedItemPriceText->text = std::to_string(item->price);
        // An owned skin costs nothing more: no price beside its use button.
        Show(&selectedItemPriceText->gameObject(), !item->unlocked);
    }
    Show(priceIcon.get(), !item->unlocked);
    // The skin worn already says so; only another owned one offers to be used.
    const bool inUse = item->unlocked && item == shop.shopItemToUse.get();
    ShowButton(unlockButton.get(), !item->unlocked);
    ShowButton(playButton.get(), item->unlocked && !inUse);
    Show(inUseLabel.get(), inUse);
}

void ShopGUI::OnBackButtonClick() { Close(); }

void ShopGUI::onUnlockButtonClick() {
    ShopItem* item = Need<ShopHandler>().selectedItem.get();
    if (!item) {
        Log::Warning("ShopGUI.onUnlockButtonClick: no selected item");
        return;
    }
    if (item->price <= Need<ScoreHandler>().specialPoints) item->Buy();
    else HostToasts::Show(HostToasts::kNotEnoughCoins);
}

void ShopGUI::onPlayButtonClick() {
    Close();
    ShopHandler& shop = Need<ShopHandler>();
    if (ShopItem* item = shop.selectedItem.get()) shop.SetShopItemToUse(*item);
}

}  // namespace bs
