// The one start-up both builds run: what it reads before the first frame, and what it passes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "platform/base/assets.h"
#include "platform/data/data_error.h"
#include "platform/data/json.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/engine.h"
#include "platform/store/storage.h"
#include "platform/temp_folder.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

Options Headless(const fs::path& assets) {
    Options options;
    options.headless = true;
    options.assetsDir = assets.string();
    options.sceneFile = (assets / "scenes" / "game.json").string();
    return options;
}

std::unique_ptr<Storage> MemoryStore() { return Storage::InMemory(); }

TEST(StartupTest, ABrokenTemplateStopsTheStartBeforeAnyFrame) {
    TempFolder tmp;
    fs::copy(fs::path(BRICKSHOT_SOURCE_DIR) / "assets", tmp.path() / "assets", fs::copy_options::recursive);
    // A template the first turns never copy: only reading every template at start finds it.
    std::ofstream(tmp.path() / "assets" / "templates" / "VerticalBonus.json") << R"({"objects": [{"nam": "x"}]})";
    Options options = Headless(tmp.path() / "assets");
    ApplyRunOptions(options);
    try {
        StartRun(options, MemoryStore);
        FAIL() << "the start went on with a broken template";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("VerticalBonus.json"), std::string::npos) << e.what();
    }
}

TEST(StartupTest, TheSpeedOptionAndTheStoreReachTheEngine) {
    Options options = Headless(fs::path(BRICKSHOT_SOURCE_DIR) / "assets");
    options.speed = 4;
    ApplyRunOptions(options);
    bool opened = false;
    std::unique_ptr<Engine> engine = StartRun(options, [&] {
        opened = true;
        return MemoryStore();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(engine->build().extra.value("volleySpeed", 0), 4);
    // Headless runs take every step a frame asks for.
    EXPECT_EQ(engine->stepBudgetSeconds, 0.0);
}

}  // namespace
}  // namespace bs::test
