// The one start-up both builds run: what it reads before the first frame, and what it passes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "platform/base/assets.h"
#include "platform/data/data_error.h"
#include "platform/data/json.h"
#include "platform/data/json_file.h"
#include "platform/i18n/strings.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/engine.h"
#include "platform/store/storage.h"
#include "platform/temp_folder.h"
#include "shooting/turn_speed.h"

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
    // Put off until the first frame is drawn, the checks still find it, then.
    std::unique_ptr<Engine> engine = StartRun(options, MemoryStore, StartChecks::AfterFirstFrame);
    engine->Frame(1.0 / 60.0);
    try {
        CheckStartData(*engine);
        FAIL() << "the put-off checks passed a broken template";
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
    ASSERT_TRUE(engine->run().Setting("STARTSPEED"));
    EXPECT_EQ(*engine->run().Setting("STARTSPEED"), "4") << "the run's start speed, not stored";
    engine->Frame(1.0 / 60.0);
    ASSERT_TRUE(TurnSpeed::instance());
    EXPECT_EQ(TurnSpeed::instance()->startSpeed, 4);
    EXPECT_FALSE(engine->storage().HasKey("STARTSPEED"));
    // Headless runs take every step a frame asks for.
    EXPECT_EQ(engine->stepBudgetSeconds, 0.0);
}

TEST(StartupTest, StringTablesAreCheckedAgainstTheFontAndTheLanguageOption) {
    TempFolder tmp;
    fs::copy(fs::path(BRICKSHOT_SOURCE_DIR) / "assets", tmp.path() / "assets", fs::copy_options::recursive);
    const fs::path en = tmp.path() / "assets" / "strings" / "en.json";
    Options options = Headless(tmp.path() / "assets");
    ApplyRunOptions(options);

    options.lang = "fr";
    try {
        StartRun(options, MemoryStore);
        FAIL() << "started in a language without a table";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("--lang fr: no string table"), std::string::npos) << e.what();
    }

    options.lang = "zh";
    std::unique_ptr<Engine> engine = StartRun(options, MemoryStore);
    ASSERT_TRUE(engine->module<Strings>());
    EXPECT_EQ(engine->module<Strings>()->language(), "zh");
    ASSERT_TRUE(engine->run().Setting("LANGUAGE"));
    EXPECT_EQ(*engine->run().Setting("LANGUAGE"), "zh");
    engine.reset();

    // A character no font draws (a code point of the private use plane).
    Json table = JsonFile::Read(en);
    table["strings"]["menu.play"] = "Play \xF3\xBF\xBF\xBD";
    std::ofstream(en) << table.dump();
    try {
        StartRun(options, MemoryStore);
        FAIL() << "started with a character the font lacks";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("en.json: field \"strings.menu.play\": the font "), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("no glyph for U+FFFFD"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace bs::test
