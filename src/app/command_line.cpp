/*
 * Turns the program's arguments into a CommandLine through one table, kOptions, whose entries hold
 * both the usage text and the function that checks and stores a value. Parse has Read walk the
 * arguments; Read looks each one up with Find and calls its reader, which answers with an empty
 * Need when the value was accepted or with a description of what it wanted. Faults are collected
 * in the line's errors instead of ending the walk, so one run can report several. Parse then reads
 * a second time if an option lacks the companion it depends on.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>

#include "flow/daily_run.h"
#include "settings/settings_table.h"

namespace bs {
namespace {

// What an option's value must be, when it is not: "a whole number of at least 1, not \"x\"".
using Need = std::string;

Need Whole(const std::string& text, long long min, long long& out) {
    // from_chars stops at the first character that is no digit, so "12x" parses as 12 and is
    // refused by the end check. Empty text and a number too large for long long come back as an
    // error code.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc() && end == text.data() + text.size() && out >= min) return {};
    return "a whole number of at least " + std::to_string(min) + ", not \"" + text + "\"";
}

// A count of at least `min`; a larger one than `cap` counts as `cap`.
Need Count(const std::string& text, long long min, long long cap, int& out) {
    // Read into a wide local first, so that the cap is applied before the narrowing to int:
    // --games 5000000 becomes 1000000 instead of an error.
    long long n = 0;
    Need need = Whole(text, min, n);
    if (need.empty()) out = static_cast<int>(std::min(n, cap));
    return need;
}

Need Path(const std::string& text, std::string& out) {
    if (text.empty()) return "a non-empty path";
    out = text;
    return {};
}

// A day of the daily run: a real date, written yyyymmdd, not after today's (UTC).
Need Day(const std::string& text, int& out) {
    // Exactly eight digits also keeps stoi from throwing, since 99999999 still fits an int.
    const bool digits = text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int number = digits ? std::stoi(text) : 0;
    // 20240315 splits into 2024, 3 and 15; a result of 0 is treated as no such date.
    const int day = digits ? DailyRun::DateNumber(number / 10000, number / 100 % 100, number % 100) : 0;
    if (day == 0) return "a date written YYYYMMDD, not \"" + text + "\"";
    const int today = DailyRun::Today();
    if (day > today)
        return "a day up to today (" + DailyRun::DateText(today) + " UTC), not " + DailyRun::DateText(day) + ", a day to come";
    out = day;
    return {};
}

// A row of the settings table set for the run, checked by the row.
Need Setting(RunOverrides& run, const SettingRow& row, const std::string& text) {
    // Parsed here just to check it; the run is handed the text itself.
    if (!row.Parse(text)) return row.Allowed() + ", not \"" + text + "\"";
    run.SetSetting(row, text);
    return {};
}

/// One option: how the usage shows it and how its value goes into the line.
struct Option {
    const char* name;
    /// The value as the usage writes it ("N"); null for a switch, which takes none.
    const char* value;
    /// What a missing value is called in the error ("a number").
    const char* missing;
    /// The usage's text; each "\n" starts a line of its own under the first.
    const char* help;
    /// Reads the value (empty for a switch); what it needs when it is not one.
    Need (*read)(CommandLine& line, const std::string& value);
    /// An option it is meaningless without, and why.
    const char* needs = nullptr;
    // Must be set whenever needs is, because Parse joins both into its message and a null pointer
    // there would be undefined behaviour.
    const char* because = nullptr;
};

// --help has to stay first, as Find answers -h with entry 0. The usage lists the entries in this
// order, and the parser tells options apart by their address in this array. An entry with a value
// also needs its missing text, which Read puts into an error.
const Option kOptions[] = {
    {"--help", nullptr, nullptr, "show this text and exit",
     [](CommandLine& l, const std::string&) {
         l.help = true;
         return Need();
     }},
    {"--version", nullptr, nullptr, "show the program's version and exit",
     [](CommandLine& l, const std::string&) {
         l.version = true;
         return Need();
     }},
    {"--headless", nullptr, nullptr, "run without a window or sound card, 1/60 s per frame, as fast as possible",
     [](CommandLine& l, const std::string&) {
         l.run.headless = true;
         return Need();
     }},
    {"--frames", "N", "a number", "stop after N frames (headless default: 600, or until the bot is done)",
     [](CommandLine& l, const std::string& v) { return Whole(v, 0, l.run.frames); }},
    {"--seed", "N", "a number", "seed the random generator so that a run can be repeated",
     [](CommandLine& l, const std::string& v) {
         long long seed = 0;
         Need need = Whole(v, 0, seed);
         // The minimum of 0 has ruled out negatives, so the cast keeps the number as typed.
         if (need.empty()) l.run.seed = static_cast<unsigned long long>(seed);
         return need;
     }},
    {"--data-dir", "DIR", "a path", "keep saves in DIR instead of the user's data folder",
     [](CommandLine& l, const std::string& v) { return Path(v, l.run.dataDir); }},
    {"--dump", "FILE", "a path", "write the game state as JSON to FILE at exit",
     [](CommandLine& l, const std::string& v) { return Path(v, l.run.dumpFile); }},
    {"--scene", "FILE", "a path", "run this scene file instead of the build's scene list",
     [](CommandLine& l, const std::string& v) { return Path(v, l.run.sceneFile); }},
    {"--input", "FILE", "a path", "replay scripted pointer and key events from a JSON file",
     [](CommandLine& l, const std::string& v) { return Path(v, l.run.inputFile); }},
    {"--screenshot", "FILE", "a path", "write the last frame as PNG to FILE at exit",
     [](CommandLine& l, const std::string& v) { return Path(v, l.run.screenshotFile); }},
    {"--autoplay", nullptr, nullptr, "let a bot play through the screens",
     [](CommandLine& l, const std::string&) {
         l.run.autoplay = true;
         return Need();
     }},
    {"--games", "N", "a number", "with --autoplay (required): play N games, then exit",
     [](CommandLine& l, const std::string& v) { return Count(v, 1, 1000000, l.run.games); },
     "--autoplay", "only the bot plays a number of games"},
    {"--speed", "N", "a number", "volleys start at N times the speed (1, 2, 4 or 8)",
     [](CommandLine& l, const std::string& v) { return Setting(l.run, SettingsTable::startSpeed, v); }},
    {"--physics-threads", "N", "a number", "move the balls on N threads (1 to 64; the same game whatever N)",
     [](CommandLine& l, const std::string& v) {
         long long threads = 0;
         Need need = Whole(v, 1, threads);
         // Refused above 64 instead of lowered to it as Count would do, so 100 gives "needs 1 to
         // 64, not 100".
         if (need.empty() && threads > 64) need = "1 to 64, not " + std::to_string(threads);
         if (need.empty()) l.run.physicsThreads = static_cast<int>(threads);
         return need;
     }},
    {"--bot-coins", "N", "a number",
     "with --autoplay (required): give the player N coins first, for the bot's shop visits",
     [](CommandLine& l, const std::string& v) { return Count(v, 0, 1000000000, l.run.botCoins); },
     "--autoplay", "the coins are for the bot's shop visits"},
    {"--query", "KEY=VALUE", "KEY=VALUE", "a launch option, as the host would pass it (repeatable; KEY alone: no value)",
     [](CommandLine& l, const std::string& v) {
         // The first "=" splits, so "a=b=c" is key "a" with value "b=c". "a=" carries an empty
         // value, which stays distinct from "a" alone, stored as nullopt.
         const size_t eq = v.find('=');
         if (eq == 0 || v.empty()) return "KEY=VALUE or KEY, not \"" + v + "\"";
         if (eq == std::string::npos) l.run.query.emplace_back(v, std::nullopt);
         else l.run.query.emplace_back(v.substr(0, eq), v.substr(eq + 1));
         return Need();
     }},
    {"--conversion-url", "URL", "a URL", "send conversion reports to URL (default: none is sent)",
     [](CommandLine& l, const std::string& v) {
         if (!v.starts_with("http://") && !v.starts_with("https://")) return "an HTTP or HTTPS address, not \"" + v + "\"";
         l.run.conversionUrl = v;
         return Need();
     }},
    {"--ads", "MODE", "a mode",
     "how the host's ads behave: player (default: the player closes them),\n"
     "watch (videos play to their end), skip (closed early), fail (they fail\n"
     "to load), none (they cannot be created)",
     [](CommandLine& l, const std::string& v) {
         AdsMode mode{};
         if (!HostSettings::ParseAdsMode(v, mode)) return "one of player, watch, skip, fail, none, not \"" + v + "\"";
         l.run.ads = mode;
         return Need();
     }},
    {"--no-panel", nullptr, nullptr, "the host offers no game panel",
     [](CommandLine& l, const std::string&) {
         l.run.noPanel = true;
         return Need();
     }},
    {"--daily", "YYYYMMDD", "a date",
     "open the daily run of that day (UTC, up to today) at once: its board, its best",
     [](CommandLine& l, const std::string& v) { return Day(v, l.run.daily); }},
    {"--lang", "CODE", "a language code",
     "show the game in this language (zh, en) whatever the system or the settings say",
     [](CommandLine& l, const std::string& v) { return Setting(l.run, SettingsTable::language, v); }},
    {"--assets", "DIR", "a path", "read the game's data from DIR",
     [](CommandLine& l, const std::string& v) { return Path(v, l.run.assetsDir); }},
};

// Matches whole arguments, so "--frames=10" is unknown; the value has to be the next argument.
const Option* Find(const std::string& arg) {
    if (arg == "-h") return &kOptions[0];
    for (const Option& o : kOptions)
        if (arg == o.name) return &o;
    return nullptr;
}

}  // namespace

namespace {
// Reads every option of `args` but those in `skip`; `given` gets the options read.
CommandLine Read(const std::vector<std::string>& args, const std::vector<const Option*>& skip,
                 std::vector<const Option*>& given) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const Option* option = Find(arg);
        if (!option) {
            line.errors.push_back({arg, "", "unknown option \"" + arg + "\""});
            continue;
        }
        std::string value;
        if (option->value) {
            // The next argument is taken as the value whatever it looks like: "--seed --headless"
            // reports a bad seed and does not switch to headless.
            if (i + 1 >= args.size()) {
                line.errors.push_back({arg, "", arg + " needs " + option->missing});
                continue;
            }
            value = args[++i];
        }
        // Tested after the value has been consumed; otherwise a skipped option's value would be
        // read as an option on the next turn.
        if (std::find(skip.begin(), skip.end(), option) != skip.end()) continue;
        if (Need need = option->read(line, value); !need.empty()) {
            line.errors.push_back({arg, value, arg + " needs " + need});
            continue;
        }
        // An option whose value was refused is not listed, so Parse does not also complain about
        // its missing companion.
        given.push_back(option);
    }
    return line;
}
}  // namespace

// Companions are checked after the whole read, so --games may come before --autoplay. With
// "--games 5 --seed 7" the second read keeps the seed and leaves games untouched, then one error
// names --autoplay. One such round is enough because --autoplay itself needs nothing; a chain of
// needs would take more.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    std::vector<const Option*> given, unmet;
    CommandLine line = Read(args, {}, given);
    for (const Option* option : given)
        if (option->needs && std::find(given.begin(), given.end(), Find(option->needs)) == given.end() &&
            std::find(unmet.begin(), unmet.end(), option) == unmet.end())
            unmet.push_back(option);
    if (unmet.empty()) return line;
    // Read again without them, so that they are left out as every other option at fault.
    line = Read(args, unmet, given);
    for (const Option* option : unmet)
        line.errors.push_back({option->name, "", std::string(option->name) + " needs " + option->needs + ": " + option->because});
    return line;
}

std::string CommandLine::Usage() {
    std::string text = "Usage: brickshot [options]\n\nOptions:\n";
    constexpr size_t kColumn = 21;  // where the texts start after "  "
    for (const Option& o : kOptions) {
        std::string left = std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
        // "--conversion-url URL" is 20 characters, so it just fits with one space after it. A
        // longer entry would push its text right of the column that continuation lines use.
        left.resize(std::max(left.size() + 1, kColumn), ' ');
        std::string help = o.help;
        // Each newline grows into 24 characters, the break and 23 spaces; stepping past them all
        // keeps find from meeting the same break again.
        for (size_t at = 0; (at = help.find('\n', at)) != std::string::npos; at += kColumn + 3)
            help.replace(at, 1, "\n" + std::string(kColumn + 2, ' '));
        text += "  " + left + help + "\n";
    }
    return text;
}

// The macro must expand to a string literal, since it is joined to its neighbours at compile time.
std::string CommandLine::VersionText() { return "brickshot " BRICKSHOT_VERSION "\n"; }

}  // namespace bs
