#include "shop/shop_gui.h"

#include "flow/score_handler.h"
#include "platform/i18n/strings.h"
#include "platform/ui/ui.h"
#include "screens/gui_manager.h"
#include "shop/shop_handler.h"

namespace bs {
namespace {

void Show(const Ref<GameObject>& o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

BS_REGISTER_COMPONENT(ShopGUI)

void ShopGUI::Describe(TypeBuilder<ShopGUI>& t) {
    t.Field("selectedItemText", &ShopGUI::selectedItemText)
        .Field("selectedItemPriceText", &ShopGUI::selectedItemPriceText)
        .Field("unlockButton", &ShopGUI::unlockButton)
        .Field("playButton", &ShopGUI::playButton)
        .Field("caption", &ShopGUI::caption, Strings::CheckKey)
        .Method("OnBackButtonClick", &ShopGUI::OnBackButtonClick)
        .Method("onUnlockButtonClick", &ShopGUI::onUnlockButtonClick)
        .Method("onPlayButtonClick", &ShopGUI::onPlayButtonClick)
        .Requires<ShopHandler>()
        .Requires<GUIManager>()
        .Requires<ScoreHandler>();
}

void ShopGUI::Start() {
    Show(unlockButton, false);
    Show(playButton, false);
}

void ShopGUI::Update() {
    if (selectedItemText) selectedItemText->key = caption;
    ShopItem* item = Need<ShopHandler>().selectedItem.get();
    if (!item) return;
    if (selectedItemPriceText) selectedItemPriceText->text = std::to_string(item->price);
    Show(unlockButton, !item->unlocked);
    Show(playButton, item->unlocked);
}

void ShopGUI::OnBackButtonClick() {
    Need<GUIManager>().ShowMainMenuGUI();
    Need<ShopHandler>().Deactivate();
}

void ShopGUI::onUnlockButtonClick() {
    ShopItem* item = Need<ShopHandler>().selectedItem.get();
    if (!item) {
        Log::Warning("ShopGUI.onUnlockButtonClick: no selected item");
        return;
    }
    if (item->price <= Need<ScoreHandler>().specialPoints) item->Buy();
}

void ShopGUI::onPlayButtonClick() {
    Need<GUIManager>().ShowMainMenuGUI();
    ShopHandler& shop = Need<ShopHandler>();
    shop.Deactivate();
    if (ShopItem* item = shop.selectedItem.get()) shop.SetShopItemToUse(*item);
}

}  // namespace bs
