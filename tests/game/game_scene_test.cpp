#include "game/game_scene_test.h"

#include "app/desktop/desktop_platform.h"
#include "app/languages.h"
#include "app/modules.h"
#include "app/startup.h"
#include "flow/score_handler.h"
#include "gui_effects/gui_canvas.h"
#include "platform/audio/audio.h"
#include "platform/base/random.h"
#include "platform/host/simulated_host.h"
#include "platform/input/input_module.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/build_settings.h"
#include "platform/sqlite/sqlite_store_backend.h"
#include "platform/store/storage.h"
#include "platform/ui/ui.h"
#include "playfield/rows_manager.h"
#include "screens/gui_manager.h"
#include "settings/settings_table.h"
#include "shooting/balls_container.h"

namespace bs::test {

GameSceneTest::GameSceneTest() {
    // The same rows every run.
    Random::Shared().Seed(11);
    NewEngine();
}

void GameSceneTest::NewEngine(const std::filesystem::path& storeFile, bool draw, std::unique_ptr<HostSdk> host,
                              const Json& hostSettings) {
    BuildSettings build = BuildSettings::Load(Assets::Path("build.json"));
    for (auto it = hostSettings.begin(); it != hostSettings.end(); ++it) build.extra["host"][it.key()] = it.value();
    EngineTest::NewEngine(std::move(build));
    if (!storeFile.empty()) engine->SetStorage(Storage::Open(storeFile, SqliteStoreBackend()));
    if (host) engine->AddModule(std::move(host));
    // The screens' texts as they have always read, unless a test switches the language.
    RunOverrides run;
    run.headless = true;
    run.SetSetting(SettingsTable::language, "zh");
    const Platform platform = DesktopPlatform(run);
    engine->run() = RunValuesOf(run, platform);
    if (draw) {
        AddModules(*engine, run, platform);
        AddStrings(*engine, run);
        return;
    }
    engine->AddModule(std::make_unique<InputModule>());
    engine->AddModule(std::make_unique<UISystem>());
    engine->AddModule(std::make_unique<Physics2D>());
    engine->AddModule(std::make_unique<AudioModule>(AudioSettings{.openDevice = false}));
    AddStrings(*engine, run);
}

void GameSceneTest::LoadGame() { engine->scenes().LoadIndex(1); }

bool GameSceneTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

bool GameSceneTest::Shown(const std::string& screen) { return At("Canvas/" + screen).activeInHierarchy(); }

void GameSceneTest::SettleScreens() {
    if (GUIManager* gui = GUIManager::instance())
        if (!RunUntil([&] { return !gui->changingScreens(); }, 240))
            throw std::runtime_error("the screens never stopped changing");
}

void GameSceneTest::Press(InputEvent down, InputEvent up) {
    InputModule& input = *engine->module<InputModule>();
    input.Inject(down);
    Frames(1);
    input.Inject(up);
    Frames(1);
    SettleScreens();
}

std::string GameSceneTest::Focused() const {
    const Button* b = UISystem::instance()->focus().focused();
    return b ? b->gameObject().name : "(none)";
}

void GameSceneTest::Tap(const std::string& path) {
    // A person waits for screens going and coming, and for the one coming in to stand still,
    // before pressing its buttons.
    SettleScreens();
    GameObject& target = At(path);
    // A hidden button cannot be pressed: a tap there would press whatever is shown in its place.
    if (!target.activeInHierarchy()) throw std::runtime_error("\"" + path + "\" is not shown");
    if (const GUICanvas* canvas = target.GetComponentInParent<GUICanvas>())
        if (!RunUntil([&] { return canvas->spawnSettled(); }, 120))
            throw std::runtime_error("the screen of \"" + path + "\" never settled");
    auto* rect = target.GetComponent<RectTransform>();
    if (!rect) throw std::runtime_error("\"" + path + "\" has no RectTransform");
    Rect r = rect->screenRect();
    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    auto* input = engine->module<InputModule>();
    input->Inject(InputEvent::MouseDown(centre));
    Frames(1);
    input->Inject(InputEvent::MouseUp(centre));
    Frames(1);
    // And for the screens the tap changed to go and come in.
    SettleScreens();
}

void GameSceneTest::Drag(Vector2 from, Vector2 by) {
    auto* input = engine->module<InputModule>();
    input->Inject(InputEvent::MouseDown(from));
    Frames(1);
    constexpr int kMoves = 5;
    for (int i = 1; i <= kMoves; ++i) {
        input->Inject(InputEvent::MouseMove(from + by * (static_cast<float>(i) / kMoves)));
        Frames(1);
    }
    input->Inject(InputEvent::MouseUp(from + by));
    Frames(1);
}

bool GameSceneTest::CloseHostOverlay(int maxFrames) {
    SimulatedHost* host = SimulatedHost::instance();
    if (!host) return false;
    auto ready = [&] {
        auto o = host->overlay();
        return o && o->closable && o->secondsLeft <= 0;
    };
    auto interstitialReady = [&] {
        auto o = host->overlay();
        return o && o->closable && o->kind == HostOverlayView::Kind::interstitial;
    };
    if (!RunUntil([&] { return ready() || interstitialReady(); }, maxFrames)) return false;
    size_t before = host->overlaysQueued() + 1;
    Rect r = host->overlay()->closeButton;
    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    auto* input = engine->module<InputModule>();
    input->Inject(InputEvent::MouseDown(centre));
    Frames(1);
    input->Inject(InputEvent::MouseUp(centre));
    Frames(1);
    return host->overlaysQueued() + (host->overlay() ? 1 : 0) < before;
}

void GameSceneTest::StartGame() {
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    LoadGame();
    Frames(1);
    Tap("Canvas/MainMenu/PlayButton");
}

int GameSceneTest::Score() const { return ScoreHandler::instance() ? ScoreHandler::instance()->score : -1; }

int GameSceneTest::RowCount() const {
    return RowsManager::instance() ? static_cast<int>(RowsManager::instance()->liveRows().size()) : -1;
}

int GameSceneTest::BallsInPlay() const {
    return BallsContainer::instance() ? BallsContainer::instance()->childCount() : -1;
}

}  // namespace bs::test
