#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/autoplay.h"
#include "app/game_dump.h"
#include "app/modules.h"
#include "app/options.h"
#include "app/state_dump.h"
#include "platform/base/files.h"
#include "platform/base/random.h"
#include "platform/base/stop_signal.h"
#include "platform/data/json.h"
#include "platform/drawing/drawing.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/object_builder.h"
#include "platform/scene/scene.h"
#include "platform/sdl/program_folder.h"
#include "platform/store/instance_lock.h"
#include "platform/store/storage.h"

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

int Run(const Options& options) {
    Assets::SetProgramFolder(ProgramFolder());
    if (!options.assetsDir.empty()) Assets::SetRoot(options.assetsDir);
    if (!options.dataDir.empty()) Files::SetDataFolder(options.dataDir);
    if (options.seed) Random::Shared().Seed(*options.seed);
    else Random::Shared().SeedFromClock();

    // Before SDL starts, which then leaves these handlers alone.
    StopSignal::Install();

    Files::CreateFolder(Files::DataFolder());
    // Held until the engine, and with it the store, is gone.
    std::string lockError;
    std::unique_ptr<InstanceLock> lock = InstanceLock::Acquire(Files::DataFolder(), lockError);
    if (!lock) {
        Log::Error(lockError);
        return 1;
    }

    BuildSettings build = BuildSettings::Load(Assets::Path("build.json"));
    options.ApplyHostOverrides(build.extra);
    if (options.speed > 0) build.extra["volleySpeed"] = options.speed;
    if (options.physicsThreads > 0) {
        Json& physics = build.extra["physics"];
        if (physics.is_null()) physics = Json::object();
        // Broken settings are reported as such by the physics module.
        if (physics.is_object()) physics["stepThreads"] = options.physicsThreads;
    }
    Engine engine(std::move(build));
    // A window stays responsive however many game steps a drawn frame asks for; headless
    // runs take them all, so a run never depends on the machine's speed.
    if (!options.headless) engine.stepBudgetSeconds = 0.75 / std::max(engine.targetFrameRate, 1);
    engine.SetStorage(Storage::Open(Files::DataFolder() / "store.sqlite3"));
    AddModules(engine, options);
    if (options.autoplay) {
        uint64_t seed = options.seed ? *options.seed : Random::Shared().CurrentSeed();
        AutoplaySettings bot{seed, options.games};
        bot.coins = options.botCoins;
        engine.AddModule(std::make_unique<Autoplay>(bot));
    }

    Templates::LoadAll();
    if (!options.sceneFile.empty()) engine.scenes().LoadFile(options.sceneFile);
    else engine.scenes().LoadIndex(0);

    long long frames = options.frames;
    if (frames < 0 && options.headless && !options.autoplay) frames = kDefaultHeadlessFrames;
    FramePacer pacer;
    // A stop signal ends the run like a closed window: the dump and the screenshot are still
    // made, and the store writes what is waiting as the engine goes.
    for (long long i = 0; (frames < 0 || i < frames) && !engine.quitRequested && !StopSignal::Received(); ++i) {
        double dt = options.headless ? 1.0 / 60.0 : pacer.Tick(engine.targetFrameRate);
        engine.Frame(dt);
        // A wall-clock stamp of the first drawn frame, for measuring the program's start.
        if (i == 0) {
            auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
            Log::Info("first frame drawn at " +
                      std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()) +
                      " ns (wall clock)");
        }
    }

    int status = 0;
    if (!options.screenshotFile.empty()) {
        std::string error;
        Renderer* renderer = Renderer::instance();
        if (!renderer || !renderer->SaveScreenshot(options.screenshotFile, &error)) {
            Log::Error("cannot write the screenshot " + options.screenshotFile + ": " +
                       (renderer ? error : std::string("no renderer")));
            status = 1;
        }
    }
    if (!options.dumpFile.empty()) {
        if (!Files::WriteAll(options.dumpFile, ToPrettyText(DumpGameState()) + "\n")) status = 1;
    }
    if (int signal = StopSignal::Received()) {
        Log::Info("stopped by signal " + std::to_string(signal));
        status = 128 + signal;
    }
    return status;
}

}  // namespace

int RunApp(int argc, char** argv) {
    std::string error;
    std::optional<Options> options = Options::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "brickshot: %s\n\n%s", error.c_str(), Options::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(Options::Usage().c_str(), stdout);
        return 0;
    }
    try {
        return Run(*options);
    } catch (const DataError& e) {
        Log::Error(e.what());
        return 2;
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return 1;
    }
}

}  // namespace bs
