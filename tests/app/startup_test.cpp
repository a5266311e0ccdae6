// The one start-up both builds run: what it reads before the first frame, and what it passes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/desktop/desktop_platform.h"
#include "app/startup.h"
#include "platform/base/assets.h"
#include "platform/base/log.h"
#include "platform/data/data_error.h"
#include "platform/data/json.h"
#include "platform/data/json_file.h"
#include "platform/i18n/strings.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/engine.h"
#include "platform/store/storage.h"
#include "platform/scoped_env.h"
#include "platform/temp_folder.h"
#include "settings/settings_table.h"
#include "shooting/turn_speed.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

RunOverrides Headless(const fs::path& assets) {
    RunOverrides run;
    run.headless = true;
    run.assetsDir = assets.string();
    run.sceneFile = (assets / "scenes" / "game.json").string();
    return run;
}

// The desktop's choices with a store in memory.
Platform TestPlatform(const RunOverrides& run) {
    Platform platform = DesktopPlatform(run);
    platform.openStore = [] { return Storage::InMemory(); };
    return platform;
}

TEST(StartupTest, ABrokenTemplateStopsTheStartBeforeAnyFrame) {
    TempFolder tmp;
    fs::copy(fs::path(BRICKSHOT_SOURCE_DIR) / "assets", tmp.path() / "assets", fs::copy_options::recursive);
    // A template the first turns never copy: only reading every template at start finds it.
    std::ofstream(tmp.path() / "assets" / "templates" / "VerticalBonus.json") << R"({"objects": [{"nam": "x"}]})";
    RunOverrides run = Headless(tmp.path() / "assets");
    Platform platform = TestPlatform(run);
    try {
        StartRun(run, platform);
        FAIL() << "the start went on with a broken template";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("VerticalBonus.json"), std::string::npos) << e.what();
    }
    // Put off until the first frame is drawn, the checks still find it, then.
    platform.startChecks = StartChecks::AfterFirstFrame;
    std::unique_ptr<Engine> engine = StartRun(run, platform);
    engine->Frame(1.0 / 60.0);
    try {
        CheckStartData(*engine);
        FAIL() << "the put-off checks passed a broken template";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("VerticalBonus.json"), std::string::npos) << e.what();
    }
}

TEST(StartupTest, TheRunsValuesAndThePlatformsStoreReachTheEngine) {
    TempFolder tmp;
    RunOverrides run = Headless(fs::path(BRICKSHOT_SOURCE_DIR) / "assets");
    run.SetSetting(SettingsTable::startSpeed, "4");
    Platform platform = TestPlatform(run);
    platform.dataFolder = tmp.path() / "data";
    bool opened = false;
    platform.openStore = [&] {
        opened = true;
        return Storage::InMemory();
    };
    std::unique_ptr<Engine> engine = StartRun(run, platform);
    EXPECT_TRUE(opened);
    EXPECT_EQ(engine->run().dataFolder, tmp.path() / "data");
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
    RunOverrides run = Headless(tmp.path() / "assets");
    const Platform platform = TestPlatform(run);

    run.SetSetting(SettingsTable::language, "fr");
    try {
        StartRun(run, platform);
        FAIL() << "started in a language without a table";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("--lang fr: no string table"), std::string::npos) << e.what();
    }

    run.SetSetting(SettingsTable::language, "zh");
    std::unique_ptr<Engine> engine = StartRun(run, platform);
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
        StartRun(run, platform);
        FAIL() << "started with a character the font lacks";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("en.json: field \"strings.menu.play\": the font "), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("no glyph for U+FFFFD"), std::string::npos) << e.what();
    }
}

// The language a run starts in is the one its first frame shows, and the log says why: a
// stored choice is not reported as the system's.
TEST(StartupTest, TheLogNamesTheLanguageChosenAndWhy) {
    // An English system, whatever the machine running the tests says.
    ScopedEnv system("LANGUAGE", "en_US");
    struct Case {
        const char* name;
        const char* option;  // --lang, or null
        const char* stored;  // the settings' kept choice, or null
        std::string line;
    };
    const Case cases[] = {
        {"the stored choice", nullptr, "zh", "language: zh (stored)"},
        {"the option over the stored choice", "en", "zh", "language: en (option)"},
        {"the option alone", "zh", nullptr, "language: zh (option)"},
        {"nothing chosen", nullptr, nullptr, "language: en (the system's)"},
        {"a stored language without a table", nullptr, "fr", "language: en (the system's)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOverrides run = Headless(fs::path(BRICKSHOT_SOURCE_DIR) / "assets");
        if (c.option) run.SetSetting(SettingsTable::language, c.option);
        Platform platform = TestPlatform(run);
        platform.openStore = [&] {
            auto store = Storage::InMemory();
            if (c.stored) store->SetString(SettingsTable::language.key, c.stored);
            return store;
        };
        std::vector<std::string> lines;
        Log::SetSink([&](LogLevel, const std::string& line) {
            if (line.find("language: ") != std::string::npos) lines.push_back(line);
        });
        std::unique_ptr<Engine> engine = StartRun(run, platform);
        Log::SetSink({});
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        // Shown from the start, before the settings apply their rows.
        const std::string code = c.line.substr(10, 2);
        EXPECT_EQ(engine->module<Strings>()->language(), code);
        engine->Frame(1.0 / 60.0);
        EXPECT_EQ(engine->module<Strings>()->language(), code) << "the settings agree";
    }
}

}  // namespace
}  // namespace bs::test
