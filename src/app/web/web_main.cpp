// main() of the browser build: the same engine, modules and scenes as the desktop program, with
// the frame loop driven by the browser's animation frames instead of a blocking loop. The page
// passes its command line through Module.arguments (host.js builds it from the URL's query).
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/full_board.h"
#include "app/game_dump.h"
#include "app/game_scene.h"
#include "app/startup.h"
#include "app/web/web_platform.h"
#include "platform/base/log.h"
#include "platform/data/data_error.h"
#include "platform/data/json.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "shooting/turn_speed.h"

namespace bs {
namespace {

// The page's one running game; it lives until the page closes.
struct WebGame {
    std::unique_ptr<Engine> engine;
    double lastFrameMs = 0;
    // Time spent inside Engine::Frame per frame, in milliseconds, for the page's benchmark.
    std::vector<double> frameCosts;
    bool stopped = false;
};

WebGame* game = nullptr;

void Stop(const std::string& why) {
    Log::Error(why);
    game->stopped = true;
    emscripten_cancel_main_loop();
    EM_ASM({ if (window.brickshotHost) window.brickshotHost.fatal(UTF8ToString($0)); }, why.c_str());
}

void Frame() {
    if (game->stopped) return;
    double now = emscripten_get_now();
    // The first frame and a tab that was hidden for a while step one frame's worth; the engine
    // caps long frames itself.
    double dt = game->lastFrameMs > 0 ? (now - game->lastFrameMs) / 1000.0 : 1.0 / 60.0;
    game->lastFrameMs = now;
    try {
        // At the start of the second frame, so the first picture is not held back by them.
        if (game->engine->drawnFrameCount() == 1) CheckStartData(*game->engine);
        game->engine->Frame(dt);
    } catch (const DataError& e) {
        Stop(e.what());
        return;
    } catch (const std::exception& e) {
        Stop(e.what());
        return;
    }
    // The page's benchmark times its first frame by this mark: the frame is handed to the
    // browser when this callback returns, whatever later frames cost.
    if (game->frameCosts.empty()) EM_ASM({ performance.mark("brickshot-first-frame"); });
    game->frameCosts.push_back(emscripten_get_now() - now);
    if (game->frameCosts.size() > 4096) game->frameCosts.erase(game->frameCosts.begin(), game->frameCosts.begin() + 2048);
}

int Start(int argc, char** argv) {
    // host.js names each option of the page's address after its key (?speed=4: --speed 4).
    const CommandLine line = CommandLine::Parse(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    // A mistyped page address must not keep the game from running: it runs without what is wrong.
    for (const CommandLineError& e : line.errors)
        Log::Warning("ignoring " + (e.option.starts_with("--") ? e.option.substr(2) : e.option) + " (" + e.message + ")");

    game = new WebGame();
    try {
        game->engine = StartRun(line.run, WebPlatform());
    } catch (const std::exception& e) {
        Log::Error(e.what());
        EM_ASM({ if (window.brickshotHost) window.brickshotHost.fatal(UTF8ToString($0)); }, e.what());
        return 2;
    }
    // The first frame is drawn now, not at the next animation frame: the browser shows it at
    // its next composite either way, and the page is up to a display frame sooner.
    Frame();
    if (game->stopped) return 2;
    // 0: the browser's own frame rate (requestAnimationFrame); 1: never return, so the engine
    // outlives main().
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}

// The text handed to the page; kept until the next call.
std::string lastText;

}  // namespace
}  // namespace bs

extern "C" {

/// The game state as the desktop program's --dump writes it, as JSON text.
EMSCRIPTEN_KEEPALIVE const char* brickshot_state() {
    if (!bs::game || !bs::game->engine) return "{}";
    bs::lastText = bs::ToCompactText(bs::DumpGameState(*bs::game->engine));
    return bs::lastText.c_str();
}

/// Costs of the last `count` frames in milliseconds (time inside the engine's frame), as JSON.
EMSCRIPTEN_KEEPALIVE const char* brickshot_frame_stats(int count) {
    bs::Json costs = bs::Json::array();
    if (bs::game) {
        const auto& all = bs::game->frameCosts;
        size_t n = std::min(all.size(), static_cast<size_t>(std::max(count, 0)));
        for (size_t i = all.size() - n; i < all.size(); ++i) costs.push_back(all[i]);
    }
    bs::lastText = bs::ToCompactText(costs);
    return bs::lastText.c_str();
}

/// The screen rectangle of the UI element at `path` ("Canvas/MainMenu/PlayButton") in logical
/// pixels, origin top-left, as {"x", "y", "width", "height"}; null when there is none.
EMSCRIPTEN_KEEPALIVE const char* brickshot_element_rect(const char* path) {
    bs::Json out = nullptr;
    if (bs::game && bs::game->engine) {
        for (bs::Scene* scene : bs::game->engine->scenes().loaded()) {
            bs::GameObject* object = scene->Find(path);
            auto* rect = object ? object->GetComponent<bs::RectTransform>() : nullptr;
            if (!rect) continue;
            bs::Rect r = rect->screenRect();
            const bs::UISystem* ui = bs::game->engine->module<bs::UISystem>();
            float height = ui ? ui->screenSize().y : 960.0f;
            out = {{"x", r.x}, {"y", height - r.y - r.height}, {"width", r.width}, {"height", r.height}};
            break;
        }
    }
    bs::lastText = bs::ToCompactText(out);
    return bs::lastText.c_str();
}

/// Turns the running game into the benchmarks' full board: nine rows and `balls` balls in flight,
/// the volley at `speed` game steps per drawn frame (as the speed button sets it).
EMSCRIPTEN_KEEPALIVE int brickshot_full_board(int balls, int speed) {
    if (!bs::game || !bs::game->engine) return 0;
    try {
        bs::BuildFullBoard(*bs::game->engine, balls);
        if (bs::TurnSpeed* turns = bs::GameScene::Find(*bs::game->engine).turnSpeed.get(); turns && speed > 1) turns->speed = speed;
    } catch (const std::exception& e) {
        bs::Log::Error(e.what());
        return 0;
    }
    return 1;
}

}  // extern "C"

int main(int argc, char** argv) { return bs::Start(argc, argv); }
