#include "app/game_dump.h"

#include "platform/i18n/strings.h"

#include "ads/advertisement_manager.h"
#include "app/autoplay.h"
#include "app/game_scene.h"
#include "app/state_dump.h"
#include "flow/game_manager.h"
#include "playfield/saved_run.h"
#include "flow/score_handler.h"
#include "gui_effects/gui_canvas.h"
#include "platform/audio/audio.h"
#include "platform/data/json.h"
#include "platform/host/simulated_host.h"
#include "platform/host/host_settings.h"
#include "platform/scene/scene.h"
#include "platform/store/storage.h"
#include "playfield/brick.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_manager.h"
#include "screens/game_over_gui.h"
#include "screens/gui_manager.h"
#include "screens/in_game_gui.h"
#include "screens/main_menu_gui.h"
#include "screens/one_more_chance_gui.h"
#include "screens/pause_gui.h"
#include "screens/tutorial_gui.h"
#include "shooting/ball.h"
#include "shooting/balls_container.h"
#include "shooting/main_ball.h"
#include "settings/settings.h"
#include "shooting/pointer.h"
#include "shooting/shoot_handler.h"
#include "shooting/turn_speed.h"
#include "shop/shop_gui.h"
#include "shop/shop_handler.h"

namespace bs {
namespace {

Json DumpRows(const GameScene& scene) {
    Json rows = Json::array();
    if (!scene.rows) return rows;
    for (Row* row : scene.rows->liveRows()) {
        Json r;
        r["y"] = row->transform().position().y;
        Json objects = Json::array();
        for (const Ref<RowObject>& ref : row->rowObjects) {
            const RowObject* o = ref.get();
            if (!o) continue;
            Json oj;
            oj["type"] = EnumName(o->objectType);
            if (const Brick* b = o->brickComponent.get()) oj["life"] = b->life;
            Vector3 p = o->transform().position();
            oj["x"] = p.x;
            oj["y"] = p.y;
            objects.push_back(std::move(oj));
        }
        r["objects"] = std::move(objects);
        rows.push_back(std::move(r));
    }
    return rows;
}

template <class Screen> void AddScreen(Json& screens, const Screen* screen) {
    if (screen) screens[screen->gameObject().name] = screen->gameObject().activeInHierarchy();
}

template <class Screen> void AddSpawnEnded(Json& screens, const Screen* screen) {
    if (!screen || !screen->gameObject().activeInHierarchy()) return;
    if (const GUICanvas* canvas = screen->gameObject().template GetComponent<GUICanvas>())
        screens[screen->gameObject().name] = canvas->spawnEnded();
}

// Calls `add` with every screen of the scene, the in-game bar first.
template <class Add> void ForEachScreen(const GameScene& scene, Add&& add) {
    add(scene.inGame.get());
    if (const GUIManager* gui = scene.gui.get()) {
        add(gui->mainMenuGUI.get());
        add(gui->pauseGUI.get());
        add(gui->tutorialGUI.get());
        add(gui->gameOverGUI.get());
        add(gui->oneMoreChanceGUI.get());
        add(gui->shopGUI.get());
    }
}

// Per screen in view: whether the spawn sequences of its canvas have all ended.
Json DumpSpawnsEnded(const GameScene& scene) {
    Json screens = Json::object();
    ForEachScreen(scene, [&](const auto* screen) { AddSpawnEnded(screens, screen); });
    return screens;
}

Json DumpScreens(const GameScene& scene) {
    Json screens = Json::object();
    ForEachScreen(scene, [&](const auto* screen) { AddScreen(screens, screen); });
    return screens;
}

std::string NameOf(const Ref<ShopItem>& item) { return item ? item->gameObject().name : std::string(); }

Json DumpShop(const GameScene& scene) {
    Json shop = Json::object();
    ShopHandler* handler = scene.shop.get();
    if (!handler) return shop;
    shop["selectedItem"] = NameOf(handler->selectedItem);
    shop["itemInUse"] = NameOf(handler->shopItemToUse);
    Json unlocked = Json::array();
    for (const Ref<ShopItem>& item : handler->shopItems)
        if (item && item->unlocked) unlocked.push_back(item->gameObject().name);
    shop["unlockedItems"] = std::move(unlocked);
    // The skin each ball in play wears, in the container's order.
    Json skins = Json::array();
    if (BallsContainer* balls = scene.balls.get()) {
        for (const auto& child : balls->gameObject().children()) {
            if (child->destroyRequested()) continue;
            if (const Ball* ball = child->GetComponent<Ball>()) skins.push_back(ball->currentBallSpriteName);
        }
    }
    shop["ballSkins"] = std::move(skins);
    if (MainBall* holder = scene.mainBall.get())
        if (GameObject* launcherBall = holder->launcherBall())
            if (const Ball* ball = launcherBall->GetComponent<Ball>()) shop["launcherBallSkin"] = ball->currentBallSpriteName;
    return shop;
}

}  // namespace

namespace {

/// The host's side of the run: the click id, ads and toasts, conversion requests.
Json DumpHost(Engine& engine, const GameScene& scene) {
    Json h = Json::object();
    h["clickId"] = scene.ads ? scene.ads->clickID : "";
    SimulatedHost* host = engine.module<SimulatedHost>();
    if (!host) return h;
    const HostCounters& c = host->counters();
    h["ads"] = HostSettings::AdsModeName(host->settings().ads);
    h["adsRequested"] = {{"rewardedVideo", c.rewardedVideosRequested}, {"interstitial", c.interstitialsRequested}};
    Json recent = Json::array();
    for (const std::string& t : c.recentToasts) recent.push_back(t);
    h["toasts"] = {{"shown", c.toastsShown}, {"recent", recent}};
    if (auto o = host->overlay()) {
        const char* kinds[] = {"rewardedVideo", "interstitial", "sidebar"};
        h["overlay"] = {{"kind", kinds[static_cast<int>(o->kind)]}, {"secondsLeft", o->secondsLeft}};
    } else {
        h["overlay"] = nullptr;
    }
    h["conversionRequests"] = {{"sent", c.requestsSent},
                               {"answered", c.requestsAnswered},
                               {"failed", c.requestsFailed},
                               {"notSent", c.requestsNotSent}};
    return h;
}

}  // namespace

Json DumpGameState(Engine& engine) {
    const GameScene scene = GameScene::Find(engine);
    const GameManager* game = scene.game.get();
    if (!game) return DumpEngineState(engine);

    Json j;
    j["gameState"] = EnumName(game->gameState);
    j["oneMoreChanceUsed"] = game->oneMoreChanceUsed;
    if (const Strings* strings = engine.module<Strings>()) j["language"] = strings->language();
    j["dailyDate"] = game->dailyDate;
    if (const ScoreHandler* s = scene.scores.get()) {
        j["score"] = s->score;
        j["highScore"] = s->highScore;
        j["lifetimeScore"] = s->lifetimeScore;
        j["specialPoints"] = s->specialPoints;
        j["numberOfGames"] = s->numberOfGames;
        j["statistics"] = s->stats.ToJson();
    }
    if (const ShootHandler* shooter = scene.shooter.get()) j["ammos"] = shooter->ammos;
    j["ballsInPlay"] = scene.balls ? scene.balls->childCount() : 0;
    if (const Pointer* launcher = scene.launcher.get()) {
        Vector3 p = launcher->transform().position();
        j["launcher"] = {{"x", p.x}, {"y", p.y}};
    }
    j["rows"] = DumpRows(scene);
    j["screens"] = DumpScreens(scene);
    j["screenSpawnsEnded"] = DumpSpawnsEnded(scene);
    if (Scene* active = engine.scenes().active()) j["scene"] = active->name;
    j["timeScale"] = engine.timeScale;
    j["listenerVolume"] = AudioListener::volume();
    j["frameCount"] = engine.frameCount();
    if (const TurnSpeed* turn = scene.turnSpeed.get()) {
        j["speed"] = turn->speed;
        j["finishingTurn"] = turn->finishing;
    }
    const Autoplay* bot = engine.module<Autoplay>();
    if (bot) {
        j["gamesPlayed"] = bot->gamesPlayed();
        j["shotsFired"] = bot->shotsFired();
        j["speedTaps"] = bot->speedTaps();
        j["gamesAbandoned"] = bot->gamesAbandoned();
        j["shopVisits"] = bot->shopVisits();
        j["skinsBought"] = bot->skinsBought();
    }
    j["shop"] = DumpShop(scene);
    {
        // As the game scene reads it, against its play area, when one is loaded.
        const SavedRun* kept = scene.savedRun.get();
        Json run = kept ? SavedRun::ReadStored(kept->storeKey, kept->SceneLimits()) : SavedRun::ReadStored(SavedRun::kDefaultStoreKey);
        Json saved = {{"present", !run.is_null()}};
        if (!run.is_null()) saved["score"] = run["score"];
        j["savedRun"] = std::move(saved);
    }
    j["store"] = engine.storage().AllAsJson();
    // The values in force, by store key: a stored choice, the run's own or the system's.
    if (const Settings* settings = Settings::instance()) {
        Json values = Json::object();
        for (const SettingRow* row : SettingsTable::rows())
            std::visit([&](const auto& v) { values[std::string(row->key)] = v; }, settings->Get(*row));
        j["settings"] = std::move(values);
    }
    if (bot) {
        j["continuesTried"] = bot->continuesTried();
        j["continuesDeclined"] = bot->continuesDeclined();
        j["videosWatched"] = bot->videosWatched();
    }
    j["host"] = DumpHost(engine, scene);
    return j;
}

}  // namespace bs
