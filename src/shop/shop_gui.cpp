#include "shop/shop_gui.h"

#include "flow/score_handler.h"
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
        .Field("caption", &ShopGUI::caption)
        .Method("OnBackButtonClick", &ShopGUI::OnBackButtonClick)
        .Method("onUnlockButtonClick", &ShopGUI::onUnlockButtonClick)
        .Method("onPlayButtonClick", &ShopGUI::onPlayButtonClick)
        .Requires<ShopHandler>()
        .Requires<GUIManager>();
}

void ShopGUI::Start() {
    Show(unlockButton, false);
    Show(playButton, false);
}

void ShopGUI::Update() {
    if (selectedItemText) selectedItemText->text = caption;
    ShopItem* item = ShopHandler::instance() ? ShopHandler::instance()->selectedItem.get() : nullptr;
    if (!item) return;
    if (selectedItemPriceText) selectedItemPriceText->text = std::to_string(item->price);
    Show(unlockButton, !item->unlocked);
    Show(playButton, item->unlocked);
}

void ShopGUI::OnBackButtonClick() {
    if (GUIManager::instance()) GUIManager::instance()->ShowMainMenuGUI();
    else Log::Warning("ShopGUI.OnBackButtonClick: no GUIManager in the scene");
    if (ShopHandler::instance()) ShopHandler::instance()->Deactivate();
}

void ShopGUI::onUnlockButtonClick() {
    ShopHandler* shop = ShopHandler::instance();
    ShopItem* item = shop ? shop->selectedItem.get() : nullptr;
    if (!item || !ScoreHandler::instance()) {
        Log::Warning("ShopGUI.onUnlockButtonClick: no selected item or no ScoreHandler");
        return;
    }
    if (item->price <= ScoreHandler::instance()->specialPoints) item->Buy();
}

void ShopGUI::onPlayButtonClick() {
    if (GUIManager::instance()) GUIManager::instance()->ShowMainMenuGUI();
    else Log::Warning("ShopGUI.onPlayButtonClick: no GUIManager in the scene");
    ShopHandler* shop = ShopHandler::instance();
    if (!shop) return;
    shop->Deactivate();
    if (ShopItem* item = shop->selectedItem.get()) shop->SetShopItemToUse(*item);
}

}  // namespace bs
