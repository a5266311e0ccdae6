#include "app/desktop/app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/desktop/already_open.h"
#include "app/desktop/desktop_platform.h"
#include "app/game_dump.h"
#include "app/startup.h"
#include "app/state_dump.h"
#include "platform/base/files.h"
#include "platform/base/stop_signal.h"
#include "platform/data/json.h"
#include "platform/drawing/drawing.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/store/instance_lock.h"

namespace bs {
namespace {

constexpr long long kDefaultHeadlessFrames = 600;

// Frame pacing of the window: sleeps away what is left of the frame's share of a second.
class FramePacer {
public:
    double Tick(int targetFps) {
        using Clock = std::chrono::steady_clock;
        if (targetFps > 0) {
            auto budget = std::chrono::duration<double>(1.0 / targetFps);
            auto elapsed = Clock::now() - last_;
            if (elapsed < budget) std::this_thread::sleep_for(budget - elapsed);
        }
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return dt;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// F11 or Alt+Enter, read after the frame: what went down in it is still marked down.
void ToggleFullscreenOnKeys(Engine& engine) {
    const bool alt = Input::GetKey(Key::LeftAlt) || Input::GetKey(Key::RightAlt);
    if (!Input::GetKeyDown(Key::F11) && !(alt && Input::GetKeyDown(Key::Return))) return;
    if (Renderer* renderer = engine.module<Renderer>()) renderer->ToggleFullscreen();
}

int Run(const RunOverrides& run) {
    const Platform platform = DesktopPlatform(run);
    // Both output targets are checked before the run, which could be long, not after it.
    for (const std::string* target : {&run.dumpFile, &run.screenshotFile}) {
        if (target->empty()) continue;
        if (Result<void> ready = Files::CanWrite(*target); !ready) {
            Log::Error(ready.error().message);
            return 1;
        }
    }
    if (Result<void> made = Files::CreateFolder(platform.dataFolder); !made) Log::Error(made.error().message);
    // Held until the engine, and with it the store, is gone.
    Result<std::unique_ptr<InstanceLock>> lock = InstanceLock::Acquire(platform.dataFolder);
    if (!lock) {
        Log::Error(lock.error().message);
        TellAlreadyOpen(run, platform);
        return kAlreadyOpenStatus;
    }
    std::unique_ptr<Engine> running = StartRun(run, platform);
    Engine& engine = *running;

    long long frames = run.frames;
    if (frames < 0 && platform.headless && !run.autoplay) frames = kDefaultHeadlessFrames;
    FramePacer pacer;
    // A stop signal ends the run like a closed window: the dump and the screenshot are still
    // made, and the store writes what is waiting as the engine goes.
    for (long long i = 0; (frames < 0 || i < frames) && !engine.quitRequested && !StopSignal::Received(); ++i) {
        double dt = platform.headless ? 1.0 / 60.0 : pacer.Tick(engine.targetFrameRate);
        engine.Frame(dt);
        ToggleFullscreenOnKeys(engine);
        // A wall-clock stamp of the first drawn frame, for measuring the program's start.
        if (i == 0) {
            auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
            Log::Info("first frame drawn at " +
                      std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()) +
                      " ns (wall clock)");
        }
    }

    int status = 0;
    if (!run.screenshotFile.empty()) {
        Renderer* renderer = engine.module<Renderer>();
        Result<void> saved = renderer ? renderer->SaveScreenshot(run.screenshotFile) : Error{"no renderer"};
        if (!saved) {
            Log::Error("cannot write the screenshot " + run.screenshotFile + ": " + saved.error().message);
            status = 1;
        }
    }
    if (!run.dumpFile.empty()) {
        if (Result<void> written = Files::WriteAll(run.dumpFile, ToPrettyText(DumpGameState(engine)) + "\n"); !written) {
            Log::Error(written.error().message);
            status = 1;
        }
    }
    // The store goes with the engine and may wait for a busy file; a signal during that wait
    // still sets the status.
    running.reset();
    if (int signal = StopSignal::Received()) {
        Log::Info("stopped by signal " + std::to_string(signal));
        status = 128 + signal;
    }
    return status;
}

}  // namespace

int RunApp(int argc, char** argv) {
    // First of all (and before SDL starts, which then leaves these handlers alone): what comes
    // before is only the system loading the program and its libraries.
    StopSignal::Install();
    const CommandLine line = CommandLine::Parse(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    if (!line.errors.empty()) {
        std::fprintf(stderr, "brickshot: %s\n\n%s", line.errors.front().message.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (line.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::fputs(CommandLine::VersionText().c_str(), stdout);
        return 0;
    }
    try {
        return Run(line.run);
    } catch (const DataError& e) {
        Log::Error(e.what());
        return 2;
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return 1;
    }
}

}  // namespace bs
