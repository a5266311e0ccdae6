#include "app/startup.h"

#include <algorithm>

#include "app/autoplay.h"
#include "app/languages.h"
#include "app/modules.h"
#include "platform/base/assets.h"
#include "platform/base/files.h"
#include "platform/base/random.h"
#include "platform/data/json.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/scene.h"
#include "platform/sdl/program_folder.h"
#include "platform/store/storage.h"
#include "settings/settings_table.h"

namespace bs {

void ApplyRunOptions(const Options& options) {
    Assets::SetProgramFolder(ProgramFolder());
    if (!options.assetsDir.empty()) Assets::SetRoot(options.assetsDir);
    if (options.seed) Random::Shared().Seed(*options.seed);
    else Random::Shared().SeedFromClock();
}

void CheckStartData(Engine& engine) {
    CheckStringGlyphs(engine);
    Templates::LoadAll();
}

std::unique_ptr<Engine> StartRun(const Options& options, const std::function<std::unique_ptr<Storage>()>& openStore,
                                 StartChecks checks) {
    BuildSettings build = BuildSettings::Load(Assets::Path("build.json"));
    options.ApplyHostOverrides(build.extra);
    if (options.physicsThreads > 0) {
        Json& physics = build.extra["physics"];
        if (physics.is_null()) physics = Json::object();
        // Broken settings are reported as such by the physics module.
        if (physics.is_object()) physics["stepThreads"] = options.physicsThreads;
    }
    auto engine = std::make_unique<Engine>(std::move(build));
    RunValues& run = engine->run();
    run.dataFolder = options.DataFolder();
    // Settings for this run only: applied, never stored.
    if (!options.lang.empty()) run.settings.emplace_back(SettingsTable::language.key, options.lang);
    if (options.speed > 0) run.settings.emplace_back(SettingsTable::startSpeed.key, std::to_string(options.speed));
    // A window stays responsive however many game steps a drawn frame asks for; headless
    // runs take them all and wait for the scene files they read, so a run never depends on
    // the machine's speed.
    if (!options.headless) engine->stepBudgetSeconds = 0.75 / std::max(engine->targetFrameRate, 1);
    engine->scenes().SetWaitForBackgroundReads(options.headless);
    engine->SetStorage(openStore());
    AddModules(*engine, options);
    AddStrings(*engine, options);
    if (options.autoplay) {
        uint64_t seed = options.seed ? *options.seed : Random::Shared().CurrentSeed();
        AutoplaySettings bot{seed, options.games};
        bot.coins = options.botCoins;
        engine->AddModule(std::make_unique<Autoplay>(bot));
    }

    if (checks == StartChecks::BeforeFirstFrame) CheckStartData(*engine);
    if (!options.sceneFile.empty()) engine->scenes().LoadFile(options.sceneFile);
    else engine->scenes().LoadIndex(0);
    return engine;
}

}  // namespace bs
