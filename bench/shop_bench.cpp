// The ball shop in the real game scene, headless: (a) the frame in which 300 balls in flight take
// a new skin, beside the same frame without a change and the frame after the change; (b) one
// frame of the open shop with its twelve items, the strip dragged, gliding and settling, without
// drawing and with the software renderer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/desktop/desktop_platform.h"
#include "app/modules.h"
#include "platform/audio/audio.h"
#include "platform/base/random.h"
#include "platform/input/input_module.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/scene.h"
#include "platform/store/storage.h"
#include "platform/ui/ui.h"
#include "screens/gui_manager.h"
#include "screens/main_menu_gui.h"
#include "shooting/ball.h"
#include "shooting/balls_container.h"
#include "shooting/main_ball.h"
#include "shooting/pointer.h"
#include "shop/shop_handler.h"

namespace bs {
namespace {

constexpr int kBalls = 300;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 10;

std::unique_ptr<Engine> GameEngine(bool draw) {
    Log::SetMinimumLevel(LogLevel::error);
    Random::Shared().Seed(5);
    auto engine = std::make_unique<Engine>(BuildSettings::Load(Assets::Path("build.json")));
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    if (draw) {
        RunOverrides run;
        run.headless = true;
        AddModules(*engine, run, DesktopPlatform(run));
    } else {
        engine->AddModule(std::make_unique<InputModule>());
        engine->AddModule(std::make_unique<UISystem>());
        engine->AddModule(std::make_unique<Physics2D>());
        engine->AddModule(std::make_unique<AudioModule>(AudioSettings{.openDevice = false}));
    }
    engine->scenes().LoadIndex(1);
    engine->Frame(kStep);
    return engine;
}

// A game with 300 copies of the launcher ball flying below the first row; the launcher is moved
// far down so that none of them counts as home.
void LaunchBalls(Engine& engine) {
    MainMenuGUI::instance()->OnPlayButtonClick();
    engine.Frame(kStep);
    Vector3 launcher = Pointer::instance()->transform().position();
    Pointer::instance()->transform().setPosition({launcher.x, -100, launcher.z});
    const GameObject& source = *MainBall::instance()->launcherBall();
    Random placement(99);
    for (int i = 0; i < kBalls; ++i) {
        Vector3 at{placement.Range(-2.5f, 2.5f), placement.Range(-4.0f, 2.0f), 0};
        GameObject& ball = Instantiate(source, at, 0, &BallsContainer::instance()->transform());
        float a = placement.Range(0.0f, 360.0f) * kDegToRad;
        ball.GetComponent<Ball>()->rigidBody->setVelocity(Vector2{std::cos(a), std::sin(a)} * 13.3f);
    }
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame(kStep);
}

// Two skins taken in turn, so that every timed frame is a change.
ShopItem& OtherSkin() {
    ShopHandler& shop = *ShopHandler::instance();
    ShopItem* inUse = shop.shopItemToUse.get();
    return inUse == shop.shopItems[1].get() ? *shop.shopItems[2] : *shop.shopItems[1];
}

enum class Timed { change, noChange, frameAfter };

void SkinFrame(benchmark::State& state, Timed timed) {
    auto engine = GameEngine(false);
    LaunchBalls(*engine);
    for (auto _ : state) {
        state.PauseTiming();
        if (timed != Timed::noChange) ShopHandler::instance()->shopItemToUse = &OtherSkin();
        if (timed == Timed::frameAfter) engine->Frame(kStep);
        state.ResumeTiming();
        engine->Frame(kStep);
    }
    int wearing = 0;
    const std::string& name = ShopHandler::instance()->shopItemToUse->gameObject().name;
    for (const auto& child : BallsContainer::instance()->gameObject().children())
        if (child->GetComponent<Ball>()->currentBallSpriteName == name) ++wearing;
    state.counters["balls"] = BallsContainer::instance()->childCount();
    state.counters["wearing"] = wearing;
}

void BM_SkinChangeFrame300Balls(benchmark::State& state) { SkinFrame(state, Timed::change); }
void BM_FlightFrame300BallsNoChange(benchmark::State& state) { SkinFrame(state, Timed::noChange); }
void BM_FrameAfterSkinChange300Balls(benchmark::State& state) { SkinFrame(state, Timed::frameAfter); }

// A 60-frame cycle: a press, five frames of a 30-pixel-per-frame flick, the release, then the
// glide and the snap.
void ShopFrame(benchmark::State& state, bool draw) {
    auto engine = GameEngine(draw);
    GUIManager::instance()->ShowShopGUI();
    MainMenuGUI::instance()->gameObject().SetActive(false);
    engine->Frame(kStep);
    InputModule& input = *engine->module<InputModule>();
    int frame = 0;
    float direction = -1;
    for (auto _ : state) {
        int phase = frame++ % 60;
        float x = 270 - direction * 75 + direction * 30 * static_cast<float>(phase);
        if (phase == 0) input.Inject(InputEvent::MouseDown({x, 545}));
        else if (phase <= 5) input.Inject(InputEvent::MouseMove({x, 545}));
        else if (phase == 6) input.Inject(InputEvent::MouseUp({x, 545}));
        else if (phase == 59) direction = -direction;
        engine->Frame(kStep);
    }
    state.counters["items"] = static_cast<double>(ShopHandler::instance()->shopItems.size());
}

void BM_ShopScreenFrame12Items(benchmark::State& state) { ShopFrame(state, false); }
void BM_ShopScreenFrame12ItemsDrawn(benchmark::State& state) { ShopFrame(state, true); }

BENCHMARK(BM_SkinChangeFrame300Balls)->Iterations(300)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlightFrame300BallsNoChange)->Iterations(300)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameAfterSkinChange300Balls)->Iterations(300)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopScreenFrame12Items)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopScreenFrame12ItemsDrawn)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bs

BENCHMARK_MAIN();
