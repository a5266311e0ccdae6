// Command lines and the one value they give the start-up: what each option sets, and what a
// line gets wrong, option by option, with the rest of the line still read.
#include <gtest/gtest.h>

#include <ctime>
#include <ostream>

#include "app/command_line.h"
#include "flow/daily_run.h"
#include "settings/settings_table.h"

namespace bs {

// GoogleTest calls this when a comparison of two lines fails. It stands in the namespace of
// CommandLine, outside the test namespaces, because it is found through the type of its argument.
void PrintTo(const CommandLine& line, std::ostream* out) {
    const RunOverrides& r = line.run;
    *out << "help " << line.help << ", version " << line.version << ", headless " << r.headless << ", frames "
         << r.frames << ", seed " << (r.seed ? std::to_string(*r.seed) : "none") << ", data " << r.dataDir << ", dump "
         << r.dumpFile << ", screenshot " << r.screenshotFile << ", scene " << r.sceneFile << ", input " << r.inputFile
         << ", assets " << r.assetsDir << ", autoplay " << r.autoplay << ", daily " << r.daily << ", games " << r.games << ", coins " << r.botCoins
         << ", threads " << r.physicsThreads << ", conversion " << r.conversionUrl << ", ads "
         << (r.ads ? HostSettings::AdsModeName(*r.ads) : "build's") << ", no panel " << r.noPanel << ", settings {";
    // `row` is a pointer, so the key is printed instead of an address.
    for (const SettingOverride& o : r.settings) *out << " " << o.row->key << "=" << o.value;
    *out << " }, query {";
    // A key without a value prints without "=", which keeps "flag" distinct from "flag=" in a
    // failure message.
    for (const auto& [k, v] : r.query) *out << " " << k << (v ? "=" + *v : "");
    *out << " }, errors {";
    for (const CommandLineError& e : line.errors) *out << " " << e.message << ";";
    *out << " }";
}

namespace test {
namespace {

// The daily run's days as the command line writes them: today's, and tomorrow's, still to come.
const int kToday = DailyRun::Today(), kTomorrow = DailyRun::DayAt(std::time(nullptr) + 24 * 60 * 60);
// Constants in one source file get their values in the order they are written, so the days above
// are ready here, and these texts are ready for the tables below.
const std::string kTodayArg = std::to_string(kToday), kTomorrowArg = std::to_string(kTomorrow);
// The text is put together at run time because both dates change from day to day.
const std::string kTomorrowRefused = "--daily needs a day up to today (" + DailyRun::DateText(kToday) + " UTC), not " +
                                     DailyRun::DateText(kTomorrow) + ", a day to come";

// `expect` is a plain function pointer, so the lambdas in the table may not capture anything;
// kToday can still be used because it is a constant of the file.
struct LineCase {
    std::vector<std::string> args;
    // Changes a line read from nothing into the one expected.
    void (*expect)(CommandLine& line);
};

// Shows a failing case by its command line instead of as raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
    for (const std::string& a : c.args) *out << a << " ";
}

// Each row sets only the fields its options should change. The rest keep their defaults, so an
// option that also touched another field would fail the comparison.
const LineCase kLines[] = {
    {{}, [](CommandLine&) {}},
    {{"--help"}, [](CommandLine& l) { l.help = true; }},
    {{"-h"}, [](CommandLine& l) { l.help = true; }},
    {{"--version"}, [](CommandLine& l) { l.version = true; }},
    {{"--headless", "--frames", "5", "--seed", "7"},
     [](CommandLine& l) {
         l.run.headless = true;
         l.run.frames = 5;
         l.run.seed = 7;
     }},
    {{"--autoplay", "--games", "3", "--bot-coins", "3000"},
     [](CommandLine& l) {
         l.run.autoplay = true;
         l.run.games = 3;
         l.run.botCoins = 3000;
     }},
    {{"--games", "5000000", "--autoplay", "--bot-coins", "9000000000"},
     [](CommandLine& l) {
         l.run.autoplay = true;
         // Too large a count is lowered to the limit without an error: 5000000 becomes 1000000.
         // Here --games also stands before --autoplay, so the need for --autoplay can only be
         // judged once the whole line is read.
         l.run.games = 1000000;
         // 9000000000 does not fit in 32 bits, so the number has to be read in a wider type before
         // it is lowered to 1000000000.
         l.run.botCoins = 1000000000;
     }},
    {{"--data-dir", "d", "--dump", "out.json", "--screenshot", "last.png", "--scene", "s.json", "--input", "in.json",
      "--assets", "a"},
     [](CommandLine& l) {
         l.run.dataDir = "d";
         l.run.dumpFile = "out.json";
         l.run.screenshotFile = "last.png";
         l.run.sceneFile = "s.json";
         l.run.inputFile = "in.json";
         l.run.assetsDir = "a";
     }},
    {{"--physics-threads", "64"}, [](CommandLine& l) { l.run.physicsThreads = 64; }},
    {{"--daily", "20000229"}, [](CommandLine& l) { l.run.daily = 20000229; }},
    {{"--daily", kTodayArg}, [](CommandLine& l) { l.run.daily = kToday; }},
    // The settings' rows for this run; a row given twice takes the later value.
    {{"--speed", "8", "--lang", "en", "--lang", "zh"},
     [](CommandLine& l) {
         // Three options leave two entries: "zh" takes the place of "en" instead of being added
         // after it.
         l.run.settings = {{&SettingsTable::startSpeed, "8"}, {&SettingsTable::language, "zh"}};
     }},
    {{"--query", "clickid=a=b", "--query", "flag", "--conversion-url", "https://127.0.0.1/x", "--ads", "none",
      "--no-panel"},
     [](CommandLine& l) {
         l.run.query = {{"clickid", "a=b"}, {"flag", std::nullopt}};
         l.run.conversionUrl = "https://127.0.0.1/x";
         l.run.ads = AdsMode::none;
         l.run.noPanel = true;
     }},
};

class CommandLineValueTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineValueTest, GivesItsRunOverrides) {
    CommandLine expected;
    // The expected line starts from the same defaults as a parsed one, and the row's function then
    // changes it.
    GetParam().expect(expected);
    EXPECT_EQ(CommandLine::Parse(GetParam().args), expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineValueTest, ::testing::ValuesIn(kLines));

// `messages` holds the full texts in the order they are reported; `expect` sets what the valid
// options around the bad one still give.
struct ErrorCase {
    std::vector<std::string> args;
    std::vector<std::string> messages;
    // What the rest of the line still gives.
    void (*expect)(CommandLine& line);
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    for (const std::string& a : c.args) *out << a << " ";
}

// A refused option leaves its field at the default while its neighbours are still read. Zero
// threads fail the whole-number check and 65 the range check, so their messages differ. For
// --daily, "20260230" has eight digits but names no real day, and "+2026010" is eight characters
// long but not all digits. Without --autoplay, both --games and --bot-coins are dropped, each with
// its own message. "--bogus" does not take "--headless" as its value, so that option still counts.
const ErrorCase kErrors[] = {
    {{"--speed", "3", "--seed", "7"},
     {"--speed needs 1, 2, 4 or 8, not \"3\""},
     [](CommandLine& l) { l.run.seed = 7; }},
    {{"--speed", "fast"}, {"--speed needs 1, 2, 4 or 8, not \"fast\""}, [](CommandLine&) {}},
    {{"--lang", "EN", "--lang", "zh-CN"},
     {"--lang needs a language code such as zh or en, not \"EN\"",
      "--lang needs a language code such as zh or en, not \"zh-CN\""},
     [](CommandLine&) {}},
    {{"--seed", "7x", "--headless"},
     {"--seed needs a whole number of at least 0, not \"7x\""},
     [](CommandLine& l) { l.run.headless = true; }},
    {{"--frames", "-1"}, {"--frames needs a whole number of at least 0, not \"-1\""}, [](CommandLine&) {}},
    {{"--frames"}, {"--frames needs a number"}, [](CommandLine&) {}},
    {{"--autoplay", "--games", "0"},
     {"--games needs a whole number of at least 1, not \"0\""},
     [](CommandLine& l) { l.run.autoplay = true; }},
    {{"--games", "3", "--bot-coins", "5"},
     {"--games needs --autoplay: only the bot plays a number of games",
      "--bot-coins needs --autoplay: the coins are for the bot's shop visits"},
     [](CommandLine&) {}},
    {{"--physics-threads", "65"}, {"--physics-threads needs 1 to 64, not 65"}, [](CommandLine&) {}},
    {{"--physics-threads", "0"}, {"--physics-threads needs a whole number of at least 1, not \"0\""}, [](CommandLine&) {}},
    {{"--ads", "sometimes"},
     {"--ads needs one of player, watch, skip, fail, none, not \"sometimes\""},
     [](CommandLine&) {}},
    {{"--conversion-url", "ftp://127.0.0.1/x"},
     {"--conversion-url needs an HTTP or HTTPS address, not \"ftp://127.0.0.1/x\""},
     [](CommandLine&) {}},
    {{"--query", "=v"}, {"--query needs KEY=VALUE or KEY, not \"=v\""}, [](CommandLine&) {}},
    {{"--dump", ""}, {"--dump needs a non-empty path"}, [](CommandLine&) {}},
    {{"--data-dir"}, {"--data-dir needs a path"}, [](CommandLine&) {}},
    {{"--daily", kTomorrowArg, "--headless"}, {kTomorrowRefused}, [](CommandLine& l) { l.run.headless = true; }},
    {{"--daily", "20260230"}, {"--daily needs a date written YYYYMMDD, not \"20260230\""}, [](CommandLine&) {}},
    {{"--daily", "2026-01-01"}, {"--daily needs a date written YYYYMMDD, not \"2026-01-01\""}, [](CommandLine&) {}},
    {{"--daily", "+2026010"}, {"--daily needs a date written YYYYMMDD, not \"+2026010\""}, [](CommandLine&) {}},
    {{"--daily"}, {"--daily needs a date"}, [](CommandLine&) {}},
    // An unknown word takes no value with it.
    {{"--bogus", "--headless"}, {"unknown option \"--bogus\""}, [](CommandLine& l) { l.run.headless = true; }},
};

class CommandLineErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CommandLineErrorTest, NamesEachOptionAtFaultAndLeavesItOut) {
    const ErrorCase& c = GetParam();
    CommandLine line = CommandLine::Parse(c.args);
    std::vector<std::string> messages;
    for (const CommandLineError& e : line.errors) messages.push_back(e.message);
    // Comparing the whole lists catches an extra message or a changed order as well as a wrong
    // text.
    EXPECT_EQ(messages, c.messages);
    CommandLine rest;
    c.expect(rest);
    // The messages are checked by now, so the list is emptied to match `rest`, which has none;
    // what remains to compare is the values.
    line.errors.clear();
    EXPECT_EQ(line, rest);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineErrorTest, ::testing::ValuesIn(kErrors));

}  // namespace
}  // namespace test
}  // namespace bs
