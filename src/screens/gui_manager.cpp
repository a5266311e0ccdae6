#include "screens/gui_manager.h"

#include "flow/game_manager.h"
#include "game/execution_order.h"
#include "screens/game_over_gui.h"
#include "screens/in_game_gui.h"
#include "screens/main_menu_gui.h"
#include "screens/one_more_chance_gui.h"
#include "screens/pause_gui.h"
#include "screens/settings_gui.h"
#include "screens/tutorial_gui.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "shop/shop_gui.h"
#include "shop/shop_handler.h"

namespace bs {

BS_REGISTER_COMPONENT(GUIManager)

namespace {
// Switches a screen's object; an unset screen is a scene fault worth a line, not a crash.
template <class Screen>
void SetShown(const Ref<Screen>& screen, const char* field, bool shown) {
    if (!screen) {
        Log::Warning("GUIManager: " + std::string(field) + " is not set");
        return;
    }
    screen->gameObject().SetActive(shown);
}
}  // namespace

void GUIManager::Describe(TypeBuilder<GUIManager>& t) {
    t.Field("tutorialGUI", &GUIManager::tutorialGUI)
        .Field("pauseGUI", &GUIManager::pauseGUI)
        .Field("shopGUI", &GUIManager::shopGUI)
        .Field("gameOverGUI", &GUIManager::gameOverGUI)
        .Field("mainMenuGUI", &GUIManager::mainMenuGUI)
        .Field("oneMoreChanceGUI", &GUIManager::oneMoreChanceGUI)
        .Field("settingsGUI", &GUIManager::settingsGUI)
        .Method("ShowSettingsGUI", &GUIManager::ShowSettingsGUI)
        .Method("ShowMainMenuGUI", &GUIManager::ShowMainMenuGUI)
        .Method("ShowGameOverGUI", &GUIManager::ShowGameOverGUI)
        .Method("HideGameOverGUI", &GUIManager::HideGameOverGUI)
        .Method("ShowOneMoreChanceGUI", &GUIManager::ShowOneMoreChanceGUI)
        .Method("HideOneMoreChanceGUI", &GUIManager::HideOneMoreChanceGUI)
        .Method("ShowTutorialGUI", &GUIManager::ShowTutorialGUI)
        .Method("HideTutorialGUI", &GUIManager::HideTutorialGUI)
        .Method("ShowPauseGUI", &GUIManager::ShowPauseGUI)
        .Method("HidePauseGUI", &GUIManager::HidePauseGUI)
        .Method("ShowShopGUI", &GUIManager::ShowShopGUI)
        .Order(ExecutionOrder::GUIManager)
        .Requires<GameManager>();
}

void GUIManager::ShowMainMenuGUI() {
    Need<GameManager>().gameState = GameState::menu;
    SetShown(mainMenuGUI, "mainMenuGUI", true);
}

void GUIManager::ShowGameOverGUI() { SetShown(gameOverGUI, "gameOverGUI", true); }
void GUIManager::HideGameOverGUI() { SetShown(gameOverGUI, "gameOverGUI", false); }
void GUIManager::ShowOneMoreChanceGUI() { SetShown(oneMoreChanceGUI, "oneMoreChanceGUI", true); }
void GUIManager::HideOneMoreChanceGUI() { SetShown(oneMoreChanceGUI, "oneMoreChanceGUI", false); }

void GUIManager::ShowTutorialGUI() {
    if (tutorialGUI) tutorialGUI->Activate();
    else Log::Warning("GUIManager: tutorialGUI is not set");
}

void GUIManager::HideTutorialGUI() {
    if (tutorialGUI) tutorialGUI->Deactivate();
    else Log::Warning("GUIManager: tutorialGUI is not set");
}

void GUIManager::ShowPauseGUI() {
    if (pauseGUI) pauseGUI->Activate();
    else Log::Warning("GUIManager: pauseGUI is not set");
}

void GUIManager::HidePauseGUI() {
    if (pauseGUI) pauseGUI->Deactivate();
    else Log::Warning("GUIManager: pauseGUI is not set");
}

void GUIManager::ShowShopGUI() {
    if (!shopAvailable()) {
        Log::Warning("GUIManager.ShowShopGUI: no ShopHandler in the scene or shopGUI is not set");
        return;
    }
    ShopHandler::instance()->Activate();
}

bool GUIManager::shopAvailable() const { return ShopHandler::instance() && shopGUI; }

void GUIManager::ShowSettingsGUI() { SetShown(settingsGUI, "settingsGUI", true); }

GameObject* GUIManager::FrontScreen() const {
    auto up = [](GameObject* o) { return o && o->activeInHierarchy() ? o : nullptr; };
    auto screen = [](const auto& ref) -> GameObject* { return ref ? &ref->gameObject() : nullptr; };
    for (GameObject* o : {screen(settingsGUI), screen(pauseGUI), screen(tutorialGUI), screen(oneMoreChanceGUI),
                          screen(gameOverGUI), shopGUI.get(), screen(mainMenuGUI)})
        if (GameObject* shown = up(o)) return shown;
    return nullptr;
}

void GUIManager::Update() {
    GameObject* front = FrontScreen();
    if (front != front_) {
        front_ = front;
        frontSince_ = Time::frameCount();
    }
    // The shop's left and right move its carousel, so its buttons take up and down only.
    if (UISystem* ui = UISystem::instance()) ui->focus().SetScope(front, front != shopGUI.get());
    if (!front) {
        const bool pause = Input::GetKeyDown(Key::Escape) || Input::GetPadButtonDown(PadButton::Start);
        if (pause && Need<GameManager>().gameState == GameState::game && Time::timeScale() > 0 && InGameGUI::instance())
            InGameGUI::instance()->OnPauseButtonClick();
        return;
    }
    // Not in the frame a screen came up: the key that opened it is not meant for it.
    if (Time::frameCount() == frontSince_) return;
    const bool back = Input::GetKeyDown(Key::Escape) || Input::GetPadButtonDown(PadButton::B) ||
                      (pauseGUI && front == &pauseGUI->gameObject() && Input::GetPadButtonDown(PadButton::Start));
    if (back) Back(*front);
}

void GUIManager::Back(GameObject& front) {
    if (settingsGUI && &front == &settingsGUI->gameObject()) settingsGUI->OnBackButtonClick();
    else if (pauseGUI && &front == &pauseGUI->gameObject()) pauseGUI->OnCloseButtonClick();
    else if (tutorialGUI && &front == &tutorialGUI->gameObject()) tutorialGUI->OnCloseButtonClick();
    else if (oneMoreChanceGUI && &front == &oneMoreChanceGUI->gameObject()) oneMoreChanceGUI->OnGameOverButtonClick();
    else if (gameOverGUI && &front == &gameOverGUI->gameObject()) gameOverGUI->OnPlayButtonClick();
    else if (shopGUI && &front == shopGUI.get()) {
        if (ShopGUI* shop = front.GetComponent<ShopGUI>()) shop->OnBackButtonClick();
    }
}

}  // namespace bs
