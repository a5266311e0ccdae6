#include "screens/gui_manager.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "game/execution_order.h"
#include "gui_effects/gui_canvas.h"
#include "platform/host/host_sdk.h"
#include "screens/confirm_gui.h"
#include "screens/game_over_gui.h"
#include "screens/in_game_gui.h"
#include "screens/main_menu_gui.h"
#include "screens/one_more_chance_gui.h"
#include "screens/pause_gui.h"
#include "screens/settings_gui.h"
#include "screens/statistics_gui.h"
#include "screens/tutorial_gui.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "shop/shop_gui.h"

namespace bs {

BS_REGISTER_COMPONENT(GUIManager)

namespace {
// Shows or hides a screen's object; an unset screen is a scene fault worth a line, not a crash.
template <class Screen>
void SetShown(GUIManager& gui, const Ref<Screen>& screen, const char* field, bool shown) {
    if (!screen) {
        Log::Warning("GUIManager: " + std::string(field) + " is not set");
        return;
    }
    if (shown) gui.Reveal(screen->gameObject());
    else gui.Leave(screen->gameObject());
}
// Something of the host (an ad) covers the game.
bool AdInFront() {
    const HostSdk* host = HostSdk::instance();
    return host && host->OverlayInFront();
}

// The root object of a screen, or null.
template <class T> GameObject* screen(const Ref<T>& ref) { return ref ? &ref->gameObject() : nullptr; }

}  // namespace

void GUIManager::Describe(TypeBuilder<GUIManager>& t) {
    t.Field("inGameGUI", &GUIManager::inGameGUI)
        .Field("tutorialGUI", &GUIManager::tutorialGUI)
        .Field("pauseGUI", &GUIManager::pauseGUI)
        .Field("shopGUI", &GUIManager::shopGUI)
        .Field("gameOverGUI", &GUIManager::gameOverGUI)
        .Field("mainMenuGUI", &GUIManager::mainMenuGUI)
        .Field("oneMoreChanceGUI", &GUIManager::oneMoreChanceGUI)
        .Field("settingsGUI", &GUIManager::settingsGUI)
        .Field("confirmGUI", &GUIManager::confirmGUI)
        .Field("statisticsGUI", &GUIManager::statisticsGUI)
        .Method("ShowSettingsGUI", &GUIManager::ShowSettingsGUI)
        .Method("HideSettingsGUI", &GUIManager::HideSettingsGUI)
        .Method("ShowStatisticsGUI", &GUIManager::ShowStatisticsGUI)
        .Method("HideStatisticsGUI", &GUIManager::HideStatisticsGUI)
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

void GUIManager::Awake() {
    GameManager& game = Need<GameManager>();
    game.gameStarted.Connect(*this, &GUIManager::OnGameStarted);
    game.gameOver.Connect(*this, &GUIManager::OnGameOver);
    if (ShopGUI* shop = shopGUI.get()) shop->closed.Connect(*this, &GUIManager::OnShopClosed);
}

void GUIManager::OnGameStarted() {
    if (tutorialGUI) tutorialGUI->ShowIfNeverAppeared();
    else Log::Warning("GUIManager: no tutorial screen to show at the start of a game");
}

void GUIManager::OnGameOver() {
    if (Need<GameManager>().oneMoreChanceUsed) ShowGameOverGUI();
    else ShowOneMoreChanceGUI();
}

void GUIManager::OnShopClosed() {
    // Hidden first, so the menu (and the game's bar under it) comes in after the shop has left.
    if (shopGUI) Leave(shopGUI->gameObject());
    if (inGameGUI) Reveal(inGameGUI->gameObject());
    ShowMainMenuGUI();
}

void GUIManager::ShowMainMenuGUI() {
    GameManager& game = Need<GameManager>();
    // A lost game's board has nothing more to show: the menu comes up over an empty one.
    if (game.gameState == GameState::gameover) game.ResetGame();
    game.gameState = GameState::menu;
    SetShown(*this, mainMenuGUI, "mainMenuGUI", true);
}

void GUIManager::ShowGameOverGUI() { SetShown(*this, gameOverGUI, "gameOverGUI", true); }
void GUIManager::HideGameOverGUI() { SetShown(*this, gameOverGUI, "gameOverGUI", false); }
void GUIManager::ShowOneMoreChanceGUI() { SetShown(*this, oneMoreChanceGUI, "oneMoreChanceGUI", true); }
void GUIManager::HideOneMoreChanceGUI() { SetShown(*this, oneMoreChanceGUI, "oneMoreChanceGUI", false); }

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
        Log::Warning("GUIManager.ShowShopGUI: shopGUI is not set");
        return;
    }
    // The shop covers the whole screen: the game's bar has no place over it, nor over the strip
    // that shows while the screen before the shop leaves.
    if (inGameGUI) inGameGUI->gameObject().SetActive(false);
    Reveal(shopGUI->gameObject());
    shopGUI->Open();
}

void GUIManager::ForgetGone() {
    // A screen switched off by other means (or destroyed) leaves no exit to wait for.
    std::erase_if(leaving_, [](const Leaving& l) { return !l.screen || !l.screen->activeInHierarchy(); });
    std::erase_if(waiting_, [](const Ref<GameObject>& s) { return !s; });
}

bool GUIManager::leaving(const GameObject& screen) const {
    return std::any_of(leaving_.begin(), leaving_.end(), [&](const Leaving& l) {
        return l.screen.get() == &screen && screen.activeInHierarchy();
    });
}

void GUIManager::Reveal(GameObject& screen) {
    ForgetGone();
    if (std::find(waiting_.begin(), waiting_.end(), Ref<GameObject>(&screen)) == waiting_.end())
        waiting_.emplace_back(&screen);
    RevealWaiting();
}

void GUIManager::RevealWaiting() {
    ForgetGone();
    if (!leaving_.empty() || waiting_.empty()) return;
    // An ad in front would hide the entrance: the screen comes in when the player is back.
    if (AdInFront()) return;
    std::vector<Ref<GameObject>> due;
    due.swap(waiting_);
    for (const Ref<GameObject>& screen : due)
        if (screen) screen->SetActive(true);
}

void GUIManager::Leave(GameObject& screen, std::function<void()> then) {
    ForgetGone();
    // Hidden before it came in: it never shows.
    std::erase_if(waiting_, [&](const Ref<GameObject>& s) { return s.get() == &screen; });
    GUICanvas* canvas = screen.GetComponent<GUICanvas>();
    if (!canvas || !screen.activeInHierarchy()) {
        screen.SetActive(false);
        if (then) then();
        RevealWaiting();
        return;
    }
    for (Leaving& l : leaving_)
        if (l.screen.get() == &screen) {
            // Already on its way out: one exit, both followers.
            if (then) l.then = [first = std::move(l.then), then = std::move(then)] {
                if (first) first();
                then();
            };
            return;
        }
    leaving_.push_back(Leaving{Ref<GameObject>(&screen), std::move(then)});
    Ref<GameObject> left(&screen);
    canvas->deactivateCanvas([left] {
        if (GUIManager* gui = instance(); gui && left) gui->ScreenLeft(*left);
    });
}

void GUIManager::ScreenLeft(const GameObject& screen) {
    auto it = std::find_if(leaving_.begin(), leaving_.end(), [&](const Leaving& l) { return l.screen.get() == &screen; });
    if (it == leaving_.end()) return;
    std::function<void()> then = std::move(it->then);
    leaving_.erase(it);
    if (then) then();
    RevealWaiting();
}

bool GUIManager::changingScreens() const {
    const bool adInFront = AdInFront();
    return std::any_of(leaving_.begin(), leaving_.end(), [](const Leaving& l) { return l.screen && l.screen->activeInHierarchy(); }) ||
           (!waiting_.empty() && !adInFront);
}

void GUIManager::ShowSettingsGUI() { SetShown(*this, settingsGUI, "settingsGUI", true); }
void GUIManager::HideSettingsGUI() { SetShown(*this, settingsGUI, "settingsGUI", false); }
void GUIManager::ShowStatisticsGUI() { SetShown(*this, statisticsGUI, "statisticsGUI", true); }
void GUIManager::HideStatisticsGUI() { SetShown(*this, statisticsGUI, "statisticsGUI", false); }

GameObject* GUIManager::FrontScreen() const {
    // A screen on its way out is no longer in front: keys and the focus go to what follows.
    auto up = [this](GameObject* o) { return o && o->activeInHierarchy() && !leaving(*o) ? o : nullptr; };
    for (GameObject* o : {screen(confirmGUI), screen(settingsGUI), screen(statisticsGUI), screen(pauseGUI), screen(tutorialGUI),
                          screen(oneMoreChanceGUI), screen(gameOverGUI), screen(shopGUI), screen(mainMenuGUI)})
        if (GameObject* shown = up(o)) return shown;
    return nullptr;
}

void GUIManager::Update() {
    RevealWaiting();
    GameObject* front = FrontScreen();
    if (front != front_) {
        front_ = front;
        frontSince_ = Time::frameCount();
    }
    UISystem* ui = UISystem::instance();
    if (ui) ui->focus().SetScope(front);
    if (!front) {
        const bool pause = Input::GetKeyDown(Key::Escape) || Input::GetPadButtonDown(PadButton::Start);
        if (pause && Need<GameManager>().gameState == GameState::game && Time::timeScale() > 0 && inGameGUI)
            inGameGUI->OnPauseButtonClick();
        return;
    }
    // Not in the frame a screen came up: the key that opened it is not meant for it; nor while
    // the screen is still deaf to keys (its FocusScope's quiet time).
    if (Time::frameCount() == frontSince_ || (ui && ui->focus().quiet())) return;
    const bool back = Input::GetKeyDown(Key::Escape) || Input::GetPadButtonDown(PadButton::B) ||
                      (pauseGUI && front == &pauseGUI->gameObject() && Input::GetPadButtonDown(PadButton::Start));
    if (back) Back(*front);
}

void GUIManager::Back(GameObject& front) {
    if (confirmGUI && &front == &confirmGUI->gameObject()) confirmGUI->OnBackButtonClick();
    else if (settingsGUI && &front == &settingsGUI->gameObject()) settingsGUI->OnBackButtonClick();
    else if (statisticsGUI && &front == &statisticsGUI->gameObject()) statisticsGUI->OnBackButtonClick();
    else if (pauseGUI && &front == &pauseGUI->gameObject()) pauseGUI->OnCloseButtonClick();
    else if (tutorialGUI && &front == &tutorialGUI->gameObject()) tutorialGUI->OnCloseButtonClick();
    else if (oneMoreChanceGUI && &front == &oneMoreChanceGUI->gameObject()) oneMoreChanceGUI->OnGameOverButtonClick();
    else if (gameOverGUI && &front == &gameOverGUI->gameObject()) gameOverGUI->OnPlayButtonClick();
    else if (shopGUI && &front == &shopGUI->gameObject()) shopGUI->OnBackButtonClick();
}

}  // namespace bs
