#include "app/startup.h"

#include <algorithm>

#include "app/autoplay.h"
#include "app/daily_start.h"
#include "app/languages.h"
#include "app/modules.h"
#include "platform/base/assets.h"
#include "platform/base/random.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/scene.h"
#include "platform/store/storage.h"
#include "settings/setting_row.h"

namespace bs {

void CheckStartData(Engine& engine) {
    CheckStringGlyphs(engine);
    Templates::LoadAll();
}

RunValues RunValuesOf(const RunOverrides& run, const Platform& platform) {
    RunValues values;
    values.dataFolder = platform.dataFolder;
    for (const SettingOverride& o : run.settings) values.settings.emplace_back(o.row->key, o.value);
    if (platform.systemSettings) values.systemSettings = platform.systemSettings();
    values.pageAddress = platform.pageAddress;
    return values;
}

void PointAtData(const RunOverrides& run, const Platform& platform) {
    Assets::SetProgramFolder(platform.programFolder);
    if (!run.assetsDir.empty()) Assets::SetRoot(run.assetsDir);
}

std::unique_ptr<Engine> StartRun(const RunOverrides& run, const Platform& platform) {
    PointAtData(run, platform);
    if (run.seed) Random::Shared().Seed(*run.seed);
    else Random::Shared().SeedFromClock();

    auto engine = std::make_unique<Engine>(BuildSettings::Load(Assets::Path("build.json")));
    engine->run() = RunValuesOf(run, platform);
    // A window stays responsive however many game steps a drawn frame asks for; headless runs
    // take them all and wait for the scene files they read, so a run never depends on the
    // machine's speed.
    if (!platform.headless) engine->stepBudgetSeconds = 0.75 / std::max(engine->targetFrameRate, 1);
    engine->scenes().SetWaitForBackgroundReads(platform.headless);
    engine->scenes().SetBackgroundReads(platform.sceneReads);
    engine->SetStorage(platform.openStore ? platform.openStore() : Storage::InMemory());
    AddModules(*engine, run, platform);
    AddStrings(*engine, run);
    if (run.autoplay) {
        uint64_t seed = run.seed ? *run.seed : Random::Shared().CurrentSeed();
        AutoplaySettings bot{seed, run.games};
        bot.coins = run.botCoins;
        engine->AddModule(std::make_unique<Autoplay>(bot));
    }

    if (run.daily != 0) engine->AddModule(std::make_unique<DailyStart>(run.daily));

    if (platform.startChecks == StartChecks::BeforeFirstFrame) CheckStartData(*engine);
    if (!run.sceneFile.empty()) engine->scenes().LoadFile(run.sceneFile);
    else engine->scenes().LoadIndex(0);
    return engine;
}

}  // namespace bs
