#include "app/autoplay.h"

#include "app/game_scene.h"

#include <algorithm>
#include <cmath>

#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "gui_effects/gui_canvas.h"
#include "platform/host/simulated_host.h"
#include "platform/device/native_dialogs.h"
#include "platform/input/input_module.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "playfield/game_bounds.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_generator.h"
#include "playfield/rows_manager.h"
#include "screens/confirm_gui.h"
#include "screens/game_over_gui.h"
#include "screens/gui_manager.h"
#include "screens/in_game_gui.h"
#include "screens/main_menu_gui.h"
#include "screens/one_more_chance_gui.h"
#include "screens/pause_gui.h"
#include "screens/tutorial_gui.h"
#include "shooting/balls_container.h"
#include "shooting/pointer.h"
#include "shooting/shoot_handler.h"
#include "shooting/turn_speed.h"
#include "shop/scroll_handler.h"
#include "shop/shop_gui.h"
#include "shop/shop_handler.h"

namespace bs {
namespace {

// Aims stay inside the launcher's limit (about ±81°) with room to spare.
constexpr float kMaxAimDegrees = 72;
// Frames of finger movement between going down and lifting.
constexpr int kDragMoves = 5;
// Where the finger goes down: the middle of the board, clear of the HUD band.
constexpr float kDragStartY = 520;
// Frames without the game scene before the bot says so.
constexpr int kPatienceFrames = 600;
// Aims compared for a gap shot.
constexpr int kGapCandidates = 16;
// Step of the path walk and the ball's radius in it, world units.
constexpr float kPathStep = 0.05f;
constexpr float kBallRadius = 0.1f;
// Where the finger drags the shop's strip (on the pictures, clear of the buttons), pixels.
constexpr float kStripY = 545;
// Longest strip drag in one press, pixels; farther skins take several.
constexpr float kMaxStripDrag = 360;
// Strip drags in one visit before the bot gives up on its skin.
constexpr int kMaxShopDrags = 40;
// How close to the centre the selected skin must be before the bot presses a button, units.
constexpr float kSettledOffset = 0.01f;

// The cheapest locked skin the balance pays for, or null.
ShopItem* AffordableSkin(const GameScene& scene) {
    ShopHandler* shop = scene.shop.get();
    ScoreHandler* score = scene.scores.get();
    if (!shop || !score) return nullptr;
    ShopItem* best = nullptr;
    for (const Ref<ShopItem>& item : shop->shopItems)
        if (item && !item->unlocked && item->price <= score->specialPoints && (!best || item->price < best->price))
            best = item.get();
    return best;
}

template <class Screen> GameObject* ShownScreen(const Ref<Screen>& screen) {
    return screen && screen->gameObject().activeInHierarchy() ? &screen->gameObject() : nullptr;
}

int BallsOut(const GameScene& scene) { return scene.balls ? scene.balls->childCount() : 0; }

}  // namespace

Autoplay::Autoplay(AutoplaySettings settings) : settings_(settings), random_(settings.seed ^ 0x9e3779b97f4a7c15ull) {}

void Autoplay::Queue(int framesFromNow, InputEvent event) {
    while (static_cast<int>(plan_.size()) <= framesFromNow) plan_.emplace_back();
    plan_[static_cast<size_t>(framesFromNow)].push_back(event);
}

void Autoplay::EndFrame() {
    InputModule* input = engine().module<InputModule>();
    if (!input) {
        if (!warned_) Log::Warning("Autoplay: no input module, the bot cannot touch the screen");
        warned_ = true;
        return;
    }
    // A dialog in front of the game waits for an answer; the bot closes it as a person would.
    if (NativeDialogs* dialogs = engine().module<NativeDialogs>()) {
        while (dialogs->DismissMessage()) {
        }
        while (dialogs->AnswerRate(RateDialog::Choice::dismiss)) {
        }
    }
    // Waits are counted in game steps, so at every speed the bot acts at the same step.
    unsigned long long step = engine().frameCount();
    int elapsed = lastEndStep_ == 0 ? 1 : static_cast<int>(std::min<unsigned long long>(step - lastEndStep_, 1u << 20));
    lastEndStep_ = step;
    if (plan_.empty()) {
        if (idleFrames_ > 0) {
            idleFrames_ = std::max(idleFrames_ - elapsed, 0);
            if (idleFrames_ > 0) return;
        }
        Plan();
        if (plan_.empty()) return;
    }
    // Queued now, applied at the start of the next frame.
    for (const InputEvent& e : plan_.front()) input->Inject(e);
    plan_.pop_front();
}

void Autoplay::Plan() {
    const GameScene& scene = watch_.Current(engine());
    if (!scene.gui || !scene.game) {
        // The start scene comes first; only a long wait means the game scene is missing.
        if (++framesWithoutGame_ == kPatienceFrames)
            Log::Warning("Autoplay: no GUIManager or GameManager in the scene, waiting");
        return;
    }
    framesWithoutGame_ = 0;
    if (!coinsGiven_ && scene.scores) {
        if (settings_.coins > 0) scene.scores->increaseSpecialPoints(settings_.coins);
        coinsGiven_ = true;
    }
    if (PlanForHostOverlay()) return;
    GameObject* gameOver = ShownScreen(scene.gui->gameOverGUI);
    if (CountGameOver(gameOver)) return;
    if (GiveUpStuckTurn(scene)) return;
    // A screen on its way out (its buttons dead) or one about to come in is waited for.
    if (scene.gui->changingScreens()) return;
    if (PlanScreens(scene, gameOver)) return;
    PlanPlay(scene);
}

bool Autoplay::PlanForHostOverlay() {
    // The host's overlay in front: close it as a player would, once it lets itself be closed
    // (a video after its countdown); without a player the host closes it by itself.
    SimulatedHost* host = engine().module<SimulatedHost>();
    std::optional<HostOverlayView> overlay = host ? host->overlay() : std::nullopt;
    if (!overlay) return false;
    bool waitsForPlayer = host->settings().ads == AdsMode::player || overlay->kind == HostOverlayView::Kind::sidebar;
    bool ready = overlay->closable && (overlay->kind != HostOverlayView::Kind::rewardedVideo || overlay->secondsLeft <= 0);
    if (waitsForPlayer && ready) {
        Rect r = overlay->closeButton;
        Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        Queue(0, InputEvent::MouseDown(centre));
        Queue(1, InputEvent::MouseUp(centre));
        idleFrames_ = settings_.clickPause;
        if (overlay->kind == HostOverlayView::Kind::rewardedVideo) ++videosWatched_;
    }
    return true;
}

bool Autoplay::CountGameOver(const GameObject* gameOver) {
    if (gameOver && !gameOverSeen_) {
        continueTaken_ = false;
        ++gamesPlayed_;
        Log::Info("Autoplay: game " + std::to_string(gamesPlayed_) + " over");
        if (gamesPlayed_ >= settings_.games) {
            engine().quitRequested = true;
            return true;
        }
    }
    gameOverSeen_ = gameOver != nullptr;
    return false;
}

bool Autoplay::GiveUpStuckTurn(const GameScene& scene) {
    bool ballsOut = BallsOut(scene) > 0;
    // Game steps since the last plan: at any speed a turn is measured in the steps it took.
    unsigned long long step = engine().frameCount();
    int stepsSincePlan = lastPlanStep_ == 0 ? 1 : static_cast<int>(std::min<unsigned long long>(step - lastPlanStep_, 1u << 20));
    lastPlanStep_ = step;
    if (scene.game->gameState == GameState::game && ballsOut && Time::timeScale() > 0) {
        turnFrames_ += stepsSincePlan;
        if (turnFrames_ > settings_.stuckTurnFrames && !abandoning_) {
            Log::Warning("Autoplay: a turn has not ended after " + std::to_string(turnFrames_) + " frames (" +
                         std::to_string(BallsOut(scene)) + " balls out); leaving the game through the pause screen");
            abandoning_ = true;
            ++abandoned_;
            if (scene.inGame) ClickBinding(&scene.inGame->gameObject(), "InGameGUI.OnPauseButtonClick");
            return true;
        }
    } else if (!ballsOut) {
        turnFrames_ = 0;
    }
    return false;
}

bool Autoplay::PlanScreens(const GameScene& scene, GameObject* gameOver) {
    const GUIManager& gui = *scene.gui;
    // Screens in front first, topmost first. A screen still coming in is watched until its
    // buttons stand still.
    for (GameObject* shown : {ShownScreen(gui.confirmGUI), ShownScreen(gui.tutorialGUI), ShownScreen(gui.pauseGUI),
                              ShownScreen(gui.oneMoreChanceGUI), gameOver, ShownScreen(gui.mainMenuGUI)})
        if (const GUICanvas* canvas = shown ? shown->GetComponent<GUICanvas>() : nullptr; canvas && !canvas->spawnSettled())
            return true;

    if (GameObject* q = ShownScreen(gui.confirmGUI)) {
        // Asked before a kept game is replaced (one it left through the pause): a new one.
        ClickBinding(q, "ConfirmGUI.OnReplaceButtonClick");
    } else if (GameObject* s = ShownScreen(gui.tutorialGUI)) {
        ClickBinding(s, "TutorialGUI.OnCloseButtonClick");
    } else if (GameObject* p = ShownScreen(gui.pauseGUI)) {
        if (ClickBinding(p, abandoning_ ? "PauseGUI.onHomeButtonClick" : "PauseGUI.OnCloseButtonClick")) {
            abandoning_ = false;
            turnFrames_ = 0;
        }
    } else if (GameObject* c = ShownScreen(gui.oneMoreChanceGUI)) {
        // The continue once per game; when it brought nothing (a toast, or no ad at all) or at
        // the next game over, the decline.
        if (!continueTaken_) {
            continueTaken_ = true;
            ++continuesTried_;
            ClickBinding(c, "OneMoreChanceGUI.OnOneMoreChanceButtonClick");
        } else {
            ++continuesDeclined_;
            ClickBinding(c, "OneMoreChanceGUI.OnGameOverButtonClick");
        }
    } else if (GameObject* shop = ShownScreen(gui.shopGUI)) {
        PlanShop(scene, *shop);
    } else if (gameOver) {
        ShopItem* skin = gui.shopAvailable() ? AffordableSkin(scene) : nullptr;
        if (skin && ClickBinding(gameOver, "GameOverGUI.OnBallShopClick")) {
            ++shopVisits_;
            shopDrags_ = 0;
            shopTarget_ = skin->gameObject().name;
        } else {
            ClickBinding(gameOver, "GameOverGUI.OnPlayButtonClick");
        }
    } else if (GameObject* m = ShownScreen(gui.mainMenuGUI)) {
        // A run kept by an earlier start is gone on with at the first menu, as a returning
        // player would; every later menu starts a new game, so a turn given up is not taken up
        // again.
        const MainMenuGUI* menu = scene.mainMenu.get();
        if (firstMenu_ && menu && menu->continueButton && menu->continueButton->activeInHierarchy()) {
            if (ClickBinding(m, "MainMenuGUI.OnContinueButtonClick")) firstMenu_ = false;
        } else {
            firstMenu_ = false;
            ClickBinding(m, "MainMenuGUI.OnPlayButtonClick");
        }
    } else {
        return false;
    }
    return true;
}

void Autoplay::PlanPlay(const GameScene& scene) {
    if (Time::timeScale() <= 0) return;
    if (TurnSpeed* turn = scene.turnSpeed.get();
        settings_.speedUp && turn && turn->buttonsShown() && turn->speed < 8 && turn->speedButton) {
        // A long volley: faster, as a player would tap it (the taps change no ball's path).
        if (ClickBinding(turn->speedButton.get(), "TurnSpeed.OnSpeedButtonClick")) ++speedTaps_;
    } else if (scene.game->gameState == GameState::game && scene.balls && BallsOut(scene) == 0 && scene.shooter &&
               !scene.shooter->isShooting && scene.rows && scene.rows->waitingForVolley && !scene.rows->isScrollingRows) {
        // Aimed only once the board has settled, so the aim and the moment of the shot depend
        // on the board and the bot's own draws, never on how many drawn frames the turn took.
        PlanDrag(scene);
    }
}

bool Autoplay::ClickBinding(GameObject* screen, const std::string& method) {
    bool found = false;
    for (Button* b : screen->GetComponentsInChildren<Button>()) {
        for (const MethodBinding& binding : b->onClick.bindings) {
            if (binding.component + "." + binding.method != method) continue;
            found = true;
            // Dead buttons (a canvas disappearing) are waited for, not reported.
            if (!b->IsInteractable()) continue;
            PlanClick(*b);
            return true;
        }
    }
    if (found) return false;
    Log::Warning("Autoplay: no button bound to " + method + " under \"" + screen->path() + "\"");
    idleFrames_ = 60;
    return false;
}

void Autoplay::PlanClick(Button& button) {
    auto* rect = button.gameObject().GetComponent<RectTransform>();
    if (!rect) {
        Log::Warning("Autoplay: button \"" + button.gameObject().path() + "\" has no RectTransform");
        idleFrames_ = 60;
        return;
    }
    Rect r = rect->screenRect();
    Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    if (UISystem* ui = engine().module<UISystem>(); ui && ui->ButtonAt(centre) != &button)
        Log::Warning("Autoplay: something covers \"" + button.gameObject().path() + "\"; clicking anyway");
    // Down in one frame, up in the next, like a quick tap.
    Queue(0, InputEvent::MouseDown(centre));
    Queue(1, InputEvent::MouseUp(centre));
    idleFrames_ = settings_.clickPause;
}

void Autoplay::PlanDrag(const GameScene& scene) {
    if (settings_.ammos > 0) scene.shooter->ammos = settings_.ammos;
    float sensitivity = scene.launcher && scene.launcher->rotationSensibility > 0 ? scene.launcher->rotationSensibility : 0.3f;
    // A finger moving right turns the launcher counter-clockwise (balls go up and left).
    float dx = PickAim(scene) / sensitivity;
    float dy = -random_.Range(90.0f, 200.0f);
    Vector2 start{270 - dx * 0.5f, kDragStartY};
    Queue(0, InputEvent::MouseDown(start));
    for (int i = 1; i <= kDragMoves; ++i) {
        float f = static_cast<float>(i) / kDragMoves;
        Queue(i, InputEvent::MouseMove({start.x + dx * f, start.y + dy * f}));
    }
    Queue(kDragMoves + 1, InputEvent::MouseUp({start.x + dx, start.y + dy}));
    ++shots_;
    idleFrames_ = 2;
}

void Autoplay::PlanShop(const GameScene& scene, GameObject& overlay) {
    ShopHandler* shop = scene.shop.get();
    ScrollHandler* scroll = scene.scroll.get();
    ShopItem* selected = shop ? shop->selectedItem.get() : nullptr;
    ShopItem* target = nullptr;
    if (shop)
        for (const Ref<ShopItem>& item : shop->shopItems)
            if (item && item->gameObject().name == shopTarget_) target = item.get();
    bool payable = target && (target->unlocked || (scene.scores && target->price <= scene.scores->specialPoints));
    if (!selected || !payable || shopDrags_ >= kMaxShopDrags) {
        // A shop opened by someone else, a skin gone or no longer affordable, or out of patience.
        if (shopDrags_ >= kMaxShopDrags) Log::Warning("Autoplay: the shop's strip never reached " + shopTarget_ + "; leaving");
        shopTarget_.clear();
        ClickBinding(&overlay, "ShopGUI.OnBackButtonClick");
        return;
    }
    float offCentre = selected->transform().position().x - shop->centerScreen.x;
    bool settled = (!scroll || scroll->scrollPower == 0) && selected == shop->getNearestItem() &&
                   std::abs(offCentre) < kSettledOffset;
    if (!settled) return;  // watched again next frame
    if (selected != target) {
        float dx = -(target->transform().position().x - shop->centerScreen.x) * shop->dragPixelsPerUnit;
        dx = std::clamp(dx, -kMaxStripDrag, kMaxStripDrag);
        Vector2 start{dx < 0 ? 450.0f : 90.0f, kStripY};
        Queue(0, InputEvent::MouseDown(start));
        for (int i = 1; i <= kDragMoves; ++i)
            Queue(i, InputEvent::MouseMove({start.x + dx * static_cast<float>(i) / kDragMoves, kStripY}));
        // Held still for a frame before lifting, so the strip does not glide past the skin.
        Queue(kDragMoves + 1, InputEvent::MouseMove({start.x + dx, kStripY}));
        Queue(kDragMoves + 2, InputEvent::MouseUp({start.x + dx, kStripY}));
        ++shopDrags_;
        idleFrames_ = 2;
        return;
    }
    if (!target->unlocked) {
        if (ClickBinding(&overlay, "ShopGUI.onUnlockButtonClick")) ++skinsBought_;
        return;
    }
    // Bought: wear it; the use button returns to the main menu.
    shopTarget_.clear();
    ClickBinding(&overlay, "ShopGUI.onPlayButtonClick");
}

float Autoplay::PickAim(const GameScene& scene) {
    float aim = random_.Range(-kMaxAimDegrees, kMaxAimDegrees);
    if (random_.Value() >= settings_.gapShots) return aim;
    // Straight at each column's top first (an empty column sends the balls straight back),
    // then a few random aims.
    std::vector<float> candidates;
    if (RowsGenerator* g = scene.generator.get(); g && scene.bounds && scene.launcher) {
        Vector2 from = scene.launcher->transform().position().xy();
        float top = scene.bounds->topLeftCorner().y;
        for (int column = 0; column < g->numberOfBrickPerRow; ++column) {
            float degrees = std::atan2(-(g->ColumnCenterX(column) - from.x), top - from.y) / kDegToRad;
            if (std::abs(degrees) <= kMaxAimDegrees) candidates.push_back(degrees);
        }
    }
    candidates.push_back(aim);
    for (int i = 1; i < kGapCandidates; ++i) candidates.push_back(random_.Range(-kMaxAimDegrees, kMaxAimDegrees));
    int best = -1;
    for (float candidate : candidates) {
        int cost = ObstaclesOnPath(scene, candidate);
        if (best < 0 || cost < best) {
            best = cost;
            aim = candidate;
        }
        if (best == 0) break;
    }
    return aim;
}

int Autoplay::ObstaclesOnPath(const GameScene& scene, float aimDegrees) {
    GameBounds* bounds = scene.bounds.get();
    RowsGenerator* generator = scene.generator.get();
    if (!bounds || !generator || !scene.rows || !scene.launcher) return 0;
    // Extra balls weigh most: a weak player who gathers them never loses.
    std::vector<Vector2> bricks;
    std::vector<int> weights;
    for (Row* row : scene.rows->liveRows())
        for (const Ref<RowObject>& o : row->rowObjects) {
            if (!o) continue;
            int weight = o->objectType == RowObject::ObjectType::BRICK  ? 1
                         : o->objectType == RowObject::ObjectType::PLUS ? 3
                                                                         : 0;
            if (weight == 0) continue;
            bricks.push_back(o->transform().position().xy());
            weights.push_back(weight);
        }
    float reach = generator->brickSideSize() * 0.5f + kBallRadius;
    Vector2 corner = bounds->topLeftCorner();
    float left = corner.x + kBallRadius, right = corner.x + bounds->GetWidth() - kBallRadius;
    float radians = aimDegrees * kDegToRad;
    Vector2 d{-std::sin(radians), std::cos(radians)};
    Vector2 p = scene.launcher->transform().position().xy();
    std::vector<bool> crossed(bricks.size(), false);
    int hits = 0;
    // Up to the top wall and back down to the launcher's height, mirrored at the walls; a real
    // ball would bounce off the first brick, so this only ranks aims.
    float top = corner.y - kBallRadius, bottom = p.y;
    for (int step = 0; step < 4000 && p.y >= bottom; ++step) {
        p = p + d * kPathStep;
        if (p.x < left || p.x > right) {
            d.x = -d.x;
            p.x = p.x < left ? 2 * left - p.x : 2 * right - p.x;
        }
        if (p.y > top) {
            d.y = -d.y;
            p.y = 2 * top - p.y;
        }
        for (size_t i = 0; i < bricks.size(); ++i) {
            if (crossed[i] || std::abs(p.x - bricks[i].x) > reach || std::abs(p.y - bricks[i].y) > reach) continue;
            crossed[i] = true;
            hits += weights[i];
        }
    }
    return hits;
}

}  // namespace bs
