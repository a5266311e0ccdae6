// The player's choices: the table's rows as the store keeps them, the run's own values, every
// button of the settings screen, and what a choice changes.
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>

#include "../platform/temp_folder.h"
#include "game/game_scene_test.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/i18n/strings.h"
#include "platform/store/storage.h"
#include "platform/ui/ui.h"
#include "screens/gui_manager.h"
#include "screens/settings_row.h"
#include "settings/settings.h"
#include "shooting/turn_speed.h"

namespace bs::test {
namespace {

std::string Spelled(const SettingValue& v) {
    if (const int* n = std::get_if<int>(&v)) return std::to_string(*n);
    return "\"" + std::get<std::string>(v) + "\"";
}

class SettingsTest : public GameSceneTest {
protected:
    /// A new program on `store` whose run sets `run` (store key, text) for itself.
    void Start(const std::filesystem::path& store, std::vector<std::pair<std::string, std::string>> run = {}) {
        NewEngine(store, false);
        engine->run().settings = std::move(run);
        LoadGame();
        Frames(2);
    }
    void Store(const char* key, const SettingValue& v) {
        if (const int* n = std::get_if<int>(&v)) engine->storage().SetInt(key, *n);
        else engine->storage().SetString(key, std::get<std::string>(v));
    }
    SettingValue Stored(const char* key, const SettingValue& like) {
        if (std::holds_alternative<int>(like)) return engine->storage().GetInt(key, -999);
        return engine->storage().GetString(key, "(none)");
    }
    TempFolder folder;
};

struct RowCase {
    const SettingRow* row;
    const char* key;
    SettingValue byDefault;
    const char* allowed;
    SettingValue badStored, badReadsAs;  // a value no choice stores, and what it is read as
    SettingValue stored;                 // a choice kept from an earlier run
    const char* runText;                 // what this run sets, over the stored choice
    SettingValue runValue;
};

const RowCase kRows[] = {
    {&SettingsTable::sound, "SOUNDON", 1, "0 or 1", 7, 1, 0, "1", 1},
    {&SettingsTable::volume, "SOUNDVOLUME", 100, "0 to 100", 250, 100, 40, "70", 70},
    {&SettingsTable::language, "LANGUAGE", std::string(), "a language code such as zh or en", std::string("xx"),
     std::string("xx"), std::string("en"), "zh", std::string("zh")},
    {&SettingsTable::aimGuide, "AIMGUIDE", 0, "0, 1 or 2", 7, 0, 2, "1", 1},
    {&SettingsTable::startSpeed, "STARTSPEED", 1, "1, 2, 4 or 8", 3, 1, 4, "8", 8},
    {&SettingsTable::reducedMotion, "REDUCEDMOTION", 0, "0 or 1", -2, 1, 1, "0", 0},
    {&SettingsTable::frameCounter, "FRAMECOUNTER", 0, "0 or 1", 5, 1, 1, "0", 0},
    {&SettingsTable::vibration, "VIBRATION", 1, "0 or 1", 9, 1, 0, "1", 1},
    {&SettingsTable::brickPalette, "BRICKPALETTE", 0, "0 or 1", 4, 0, 1, "0", 0},
};

TEST_F(SettingsTest, EachRowReadsItsKeyAsTheStoreKeepsItAndTheRunsOwnValueOverIt) {
    std::vector<std::string> keys, expected;
    for (const SettingRow* row : SettingsTable::rows()) keys.emplace_back(row->key);
    for (const RowCase& c : kRows) expected.emplace_back(c.key);
    EXPECT_EQ(keys, expected) << "the rows in the screen's order, under the keys the store has always had";

    const auto store = folder / "store.sqlite3";
    // Nothing stored: the defaults, and nothing written for them.
    Start(store);
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(std::string(c.row->key), c.key);
        EXPECT_EQ(c.row->Allowed(), c.allowed);
        EXPECT_EQ(Settings::instance()->Get(*c.row), c.byDefault) << Spelled(Settings::instance()->Get(*c.row));
        EXPECT_FALSE(engine->storage().HasKey(c.key));
    }
    EXPECT_EQ(AudioListener::volume(), 1.0f);

    // Values no choice stores are read as before, each with one warning naming its key, and
    // left in the store as they are.
    for (const RowCase& c : kRows) Store(c.key, c.badStored);
    std::vector<std::string> warnings;
    Log::SetSink([&warnings](LogLevel level, const std::string& line) {
        if (level != LogLevel::info) warnings.push_back(line);
    });
    Start(store);
    Log::SetSink({});
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Settings::instance()->Get(*c.row), c.badReadsAs) << Spelled(Settings::instance()->Get(*c.row));
        EXPECT_EQ(Stored(c.key, c.badStored), c.badStored);
        const std::string key = " " + std::string(c.key) + " ";
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [&](const std::string& line) { return line.find(key) != std::string::npos; }),
                  1)
            << ::testing::PrintToString(warnings);
    }
    EXPECT_EQ(Strings::instance()->language(), "zh") << "a stored language without a table leaves the system's";

    // The run's own values win over the stored choices, are applied, and are never stored.
    for (const RowCase& c : kRows) Store(c.key, c.stored);
    std::vector<std::pair<std::string, std::string>> run;
    for (const RowCase& c : kRows) run.emplace_back(c.key, c.runText);
    Start(store, run);
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Settings::instance()->Get(*c.row), c.runValue) << Spelled(Settings::instance()->Get(*c.row));
        EXPECT_EQ(Stored(c.key, c.stored), c.stored);
    }
    EXPECT_EQ(Strings::instance()->language(), "zh");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.7f);
    EXPECT_EQ(TurnSpeed::instance()->startSpeed, 8);

    // Without them the stored choices come back.
    Start(store);
    for (const RowCase& c : kRows) EXPECT_EQ(Settings::instance()->Get(*c.row), c.stored) << c.key;
    EXPECT_EQ(Strings::instance()->language(), "en");
    EXPECT_EQ(AudioListener::volume(), 0.0f) << "the sound is off";
    EXPECT_EQ(TurnSpeed::instance()->startSpeed, 4);
    EXPECT_TRUE(Settings::ReduceMotion());
}

// A stored language of the wrong kind or of any length costs one short log line.
TEST_F(SettingsTest, AStoredLanguageOfAnyKindOrLengthIsLoggedInOneShortLine) {
    const auto store = folder / "store.sqlite3";
    const std::pair<const char*, SettingValue> cases[] = {
        {"a number", 7},
        {"20 MiB of text", std::string(20u << 20, 'x')},
    };
    for (const auto& [name, stored] : cases) {
        SCOPED_TRACE(name);
        NewEngine(store, false);
        Store("LANGUAGE", stored);
        std::vector<std::string> warnings;
        Log::SetSink([&warnings](LogLevel level, const std::string& line) {
            if (level != LogLevel::info) warnings.push_back(line);
        });
        Start(store);
        Log::SetSink({});
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [](const std::string& line) { return line.find("LANGUAGE") != std::string::npos; }),
                  1)
            << ::testing::PrintToString(warnings);
        for (const std::string& line : warnings) EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
        EXPECT_EQ(Strings::instance()->language(), "zh") << "the system's language stays";
    }
}

TEST_F(SettingsTest, AChoiceIsStoredAtOnceAppliedAndReplacesTheRunsOwnValue) {
    const auto store = folder / "store.sqlite3";
    Start(store, {{"STARTSPEED", "8"}, {"LANGUAGE", "zh"}});
    Settings& s = *Settings::instance();
    s.Set(SettingsTable::startSpeed, 2);
    s.Set(SettingsTable::language, std::string("en"));
    s.Set(SettingsTable::volume, 140);
    s.Set(SettingsTable::sound, 0);
    EXPECT_EQ(TurnSpeed::instance()->startSpeed, 2);
    EXPECT_EQ(Strings::instance()->language(), "en");
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    Storage& kept = engine->storage();
    EXPECT_EQ(kept.GetInt("STARTSPEED", -1), 2);
    EXPECT_EQ(kept.GetString("LANGUAGE", ""), "en");
    EXPECT_EQ(kept.GetInt("SOUNDVOLUME", -1), 100) << "a volume beyond the range is clamped into it";
    EXPECT_EQ(kept.GetInt("SOUNDON", -1), 0);
    s.Set(SettingsTable::sound, 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f) << "sound comes back at the chosen volume";

    // Refused: a speed the list lacks, a language without a table.
    s.Set(SettingsTable::startSpeed, 3);
    s.Set(SettingsTable::language, std::string("fr"));
    EXPECT_EQ(s.Number(SettingsTable::startSpeed), 2);
    EXPECT_EQ(kept.GetInt("STARTSPEED", -1), 2);
    EXPECT_EQ(kept.GetString("LANGUAGE", ""), "en");

    Start(store);
    EXPECT_EQ(TurnSpeed::instance()->startSpeed, 2);
    EXPECT_EQ(Strings::instance()->language(), "en");
}

struct StepCase {
    const char* button;  // below Canvas/Settings/Panel/Rows: the row's store key, then the button
    SettingValue start, expected;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.button << " from " << Spelled(c.start); }

const StepCase kSteps[] = {
    {"SOUNDON/Step", 1, 0},
    {"SOUNDON/Step", 0, 1},
    {"SOUNDVOLUME/Up", 40, 50},
    {"SOUNDVOLUME/Up", 95, 100},
    {"SOUNDVOLUME/Up", 100, 100},
    {"SOUNDVOLUME/Down", 40, 30},
    {"SOUNDVOLUME/Down", 0, 0},
    {"LANGUAGE/Step", std::string("zh"), std::string("en")},
    {"LANGUAGE/Step", std::string("en"), std::string("zh")},
    {"AIMGUIDE/Step", 0, 1},
    {"AIMGUIDE/Step", 1, 2},
    {"AIMGUIDE/Step", 2, 0},
    {"STARTSPEED/Step", 1, 2},
    {"STARTSPEED/Step", 2, 4},
    {"STARTSPEED/Step", 4, 8},
    {"STARTSPEED/Step", 8, 1},
    {"REDUCEDMOTION/Step", 0, 1},
    {"REDUCEDMOTION/Step", 1, 0},
    {"FRAMECOUNTER/Step", 0, 1},
    {"FRAMECOUNTER/Step", 1, 0},
    {"VIBRATION/Step", 1, 0},
    {"VIBRATION/Step", 0, 1},
    {"BRICKPALETTE/Step", 0, 1},
    {"BRICKPALETTE/Step", 1, 0},
};

// Every button of the screen, tapped as a player taps it: the row it belongs to steps and keeps
// the new value.
TEST_F(SettingsTest, EveryButtonOfTheScreenStepsItsRow) {
    NewEngine();
    engine->run().settings.clear();
    LoadGame();
    Frames(2);
    GUIManager::instance()->ShowSettingsGUI();
    Settings& s = *Settings::instance();
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(::testing::PrintToString(c));
        const std::string key(c.button, std::string_view(c.button).find('/'));
        const SettingRow& row = **std::find_if(SettingsTable::rows().begin(), SettingsTable::rows().end(),
                                               [&](const SettingRow* r) { return r->key == key; });
        s.Set(row, c.start);
        Tap("Canvas/Settings/Panel/Rows/" + std::string(c.button));
        EXPECT_EQ(s.Get(row), c.expected) << Spelled(s.Get(row));
        EXPECT_EQ(Stored(key.c_str(), c.expected), c.expected);
    }
    ASSERT_TRUE(Shown("Settings"));
}

// A value is written into its label when it changes, not every frame; a value with a text shows
// it by key, so the language's change reaches it without the row writing it again.
TEST_F(SettingsTest, ARowShowsItsValueWhenItChangesAndALanguageChangeReachesEveryText) {
    NewEngine();
    LoadGame();
    Frames(2);
    GUIManager::instance()->ShowSettingsGUI();
    SettleScreens();
    auto value = [&](const char* row) -> Text& {
        const std::string at = std::string("Canvas/Settings/Panel/Rows/") + row;
        return At(at).GetComponent<SettingsRow>()->setting()->kind == SettingKind::range ? Get<Text>(at + "/Value")
                                                                                          : Get<Text>(at + "/Step/Value");
    };
    EXPECT_EQ(Get<Text>("Canvas/Settings/Panel/Rows/SOUNDON/Label").shownText(), "声音");
    EXPECT_EQ(value("SOUNDON").shownText(), "开");
    EXPECT_EQ(value("SOUNDVOLUME").shownText(), "100");
    EXPECT_EQ(value("LANGUAGE").shownText(), "中文");
    EXPECT_EQ(value("AIMGUIDE").shownText(), "渐隐");
    EXPECT_EQ(value("STARTSPEED").shownText(), "\xC3\x97" "1");
    EXPECT_EQ(value("VIBRATION").shownText(), "开");
    EXPECT_EQ(Get<Text>("Canvas/Settings/Panel/Rows/VIBRATION/Label").shownText(), "振动");

    value("SOUNDVOLUME").text = "untouched";
    Frames(10);
    EXPECT_EQ(value("SOUNDVOLUME").text, "untouched") << "written again without a change";
    Tap("Canvas/Settings/Panel/Rows/SOUNDVOLUME/Down");
    EXPECT_EQ(value("SOUNDVOLUME").text, "90");

    const unsigned revision = Strings::instance()->revision();
    Tap("Canvas/Settings/Panel/Rows/LANGUAGE/Step");
    EXPECT_EQ(Strings::instance()->language(), "en");
    EXPECT_GT(Strings::instance()->revision(), revision) << "what keeps a looked-up text must see the change";
    EXPECT_EQ(Get<Text>("Canvas/Settings/Panel/Rows/SOUNDON/Label").shownText(), "Sound");
    EXPECT_EQ(value("SOUNDON").shownText(), "On");
    EXPECT_EQ(value("LANGUAGE").shownText(), "English");
    EXPECT_EQ(value("AIMGUIDE").shownText(), "Fades");
    EXPECT_EQ(Get<Text>("Canvas/Settings/Panel/Rows/VIBRATION/Label").shownText(), "Vibration");
}

TEST_F(SettingsTest, ReducedMotionShowsAScreenAtRestAndTakesItAwayAtOnce) {
    NewEngine();
    engine->storage().SetInt("REDUCEDMOTION", 1);
    LoadGame();
    Frames(3);
    // The pause panel's elastic entrance: at its resting place almost at once.
    GUIManager::instance()->ShowPauseGUI();
    Frames(4);
    EXPECT_EQ(Get<RectTransform>("Canvas/Pause/Panel").anchoredPosition, Vector2(0, 10));
    // Its exit too: no waiting on a motion that has already covered its way.
    GUIManager::instance()->HidePauseGUI();
    Frames(3);
    EXPECT_FALSE(At("Canvas/Pause").activeSelf());
}

// The system's preference (the browser's reduced motion) holds while nothing is stored, never
// stored itself; a stored choice, either way, wins over it, and the run's own value over both.
TEST_F(SettingsTest, TheSystemsPreferenceHoldsUntilAChoiceIsStored) {
    const struct {
        const char* what;
        const char* system;
        std::optional<int> stored;
        const char* run;
        int expected;
    } cases[] = {
        {"nothing stored, the system asks for less motion", "1", std::nullopt, nullptr, 1},
        {"nothing stored, the system asks for nothing", "0", std::nullopt, nullptr, 0},
        {"the player chose motion", "1", 0, nullptr, 0},
        {"the player chose less motion", "0", 1, nullptr, 1},
        {"the run's own value", "1", std::nullopt, "0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewEngine({}, false);
        if (c.stored) engine->storage().SetInt("REDUCEDMOTION", *c.stored);
        engine->run().systemSettings = {{"REDUCEDMOTION", c.system}};
        if (c.run) engine->run().settings = {{"REDUCEDMOTION", c.run}};
        LoadGame();
        Frames(2);
        EXPECT_EQ(Settings::instance()->Number(SettingsTable::reducedMotion), c.expected);
        EXPECT_EQ(Settings::ReduceMotion(), c.expected != 0);
        EXPECT_EQ(engine->storage().HasKey("REDUCEDMOTION"), c.stored.has_value()) << "the preference is never stored";
    }
}

}  // namespace
}  // namespace bs::test
