#include "app/options.h"

#include <algorithm>
#include <charconv>

#include "platform/base/files.h"

namespace bs {
namespace {

bool ParseNumber(const std::string& text, long long& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::string Options::Usage() {
    return "Usage: brickshot [options]\n"
           "\n"
           "Options:\n"
           "  --help               show this text and exit\n"
           "  --version            show the program's version and exit\n"
           "  --headless           run without a window or sound card, 1/60 s per frame, as fast as possible\n"
           "  --frames N           stop after N frames (headless default: 600, or until the bot is done)\n"
           "  --seed N             seed the random generator so that a run can be repeated\n"
           "  --data-dir DIR       keep saves in DIR instead of the user's data folder\n"
           "  --dump FILE          write the game state as JSON to FILE at exit\n"
           "  --scene FILE         run this scene file instead of the build's scene list\n"
           "  --input FILE         replay scripted pointer and key events from a JSON file\n"
           "  --screenshot FILE    write the last frame as PNG to FILE at exit\n"
           "  --autoplay           let a bot play through the screens\n"
           "  --games N            with --autoplay (required): play N games, then exit\n"
           "  --speed N            volleys start at N times the speed (1, 2, 4 or 8)\n"
           "  --physics-threads N  move the balls on N threads (1 to 64; the same game whatever N)\n"
           "  --bot-coins N        with --autoplay (required): give the player N coins first, for the bot's shop visits\n"
           "  --query KEY=VALUE    a launch option, as the host would pass it (repeatable; KEY alone: no value)\n"
           "  --conversion-url URL send conversion reports to URL (default: none is sent)\n"
           "  --ads MODE           how the host's ads behave: player (default: the player closes them),\n"
           "                       watch (videos play to their end), skip (closed early), fail (they fail\n"
           "                       to load), none (they cannot be created)\n"
           "  --no-panel           the host offers no game panel\n"
           "  --lang CODE          show the game in this language (zh, en) whatever the system or the settings say\n"
           "  --assets DIR         read the game's data from DIR\n";
}

std::string Options::VersionText() { return std::string("brickshot ") + BRICKSHOT_VERSION + "\n"; }

std::optional<Options> Options::Parse(int argc, char** argv, std::string& error) {
    Options o;
    bool gamesGiven = false;
    bool botCoinsGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = arg + " needs " + what;
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        auto number = [&](long long min, long long& out) -> bool {
            auto v = value("a number");
            if (!v) return false;
            if (!ParseNumber(*v, out) || out < min) {
                error = arg + " needs a whole number of at least " + std::to_string(min) + ", not \"" + *v + "\"";
                return false;
            }
            return true;
        };
        if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--version") o.version = true;
        else if (arg == "--headless") o.headless = true;
        else if (arg == "--autoplay") o.autoplay = true;
        else if (arg == "--frames") {
            if (!number(0, o.frames)) return std::nullopt;
        } else if (arg == "--seed") {
            long long s = 0;
            if (!number(0, s)) return std::nullopt;
            o.seed = static_cast<unsigned long long>(s);
        } else if (arg == "--games") {
            long long g = 0;
            if (!number(1, g)) return std::nullopt;
            o.games = static_cast<int>(std::min<long long>(g, 1000000));
            gamesGiven = true;
        } else if (arg == "--speed") {
            long long n = 0;
            if (!number(1, n)) return std::nullopt;
            if (n != 1 && n != 2 && n != 4 && n != 8) {
                error = "--speed needs 1, 2, 4 or 8, not " + std::to_string(n);
                return std::nullopt;
            }
            o.speed = static_cast<int>(n);
        } else if (arg == "--physics-threads") {
            long long n = 0;
            if (!number(1, n)) return std::nullopt;
            if (n > 64) {
                error = "--physics-threads needs 1 to 64, not " + std::to_string(n);
                return std::nullopt;
            }
            o.physicsThreads = static_cast<int>(n);
        } else if (arg == "--bot-coins") {
            long long c = 0;
            if (!number(0, c)) return std::nullopt;
            o.botCoins = static_cast<int>(std::min<long long>(c, 1000000000));
            botCoinsGiven = true;
        } else if (arg == "--query") {
            auto v = value("KEY=VALUE");
            if (!v) return std::nullopt;
            auto eq = v->find('=');
            if (eq == 0 || v->empty()) {
                error = "--query needs KEY=VALUE or KEY, not \"" + *v + "\"";
                return std::nullopt;
            }
            if (eq == std::string::npos) o.query.emplace_back(*v, std::nullopt);
            else o.query.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else if (arg == "--conversion-url") {
            auto v = value("a URL");
            if (!v) return std::nullopt;
            if (!v->starts_with("http://") && !v->starts_with("https://")) {
                error = "--conversion-url needs an http:// or https:// URL, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.conversionUrl = *v;
        } else if (arg == "--ads") {
            auto v = value("a mode");
            if (!v) return std::nullopt;
            if (*v != "player" && *v != "watch" && *v != "skip" && *v != "fail" && *v != "none") {
                error = "--ads needs one of player, watch, skip, fail, none, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.ads = *v;
        } else if (arg == "--lang") {
            auto v = value("a language code");
            if (!v) return std::nullopt;
            bool plain = !v->empty() && v->size() <= 8 &&
                         std::all_of(v->begin(), v->end(), [](char c) { return c >= 'a' && c <= 'z'; });
            if (!plain) {
                error = "--lang needs a language code such as zh or en, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.lang = *v;
        } else if (arg == "--no-panel") {
            o.noPanel = true;
        } else {
            std::string* target = arg == "--data-dir"     ? &o.dataDir
                                  : arg == "--dump"       ? &o.dumpFile
                                  : arg == "--scene"      ? &o.sceneFile
                                  : arg == "--input"      ? &o.inputFile
                                  : arg == "--screenshot" ? &o.screenshotFile
                                  : arg == "--assets"     ? &o.assetsDir
                                                          : nullptr;
            if (!target) {
                error = "unknown option \"" + arg + "\"";
                return std::nullopt;
            }
            auto v = value("a path");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = arg + " needs a non-empty path";
                return std::nullopt;
            }
            *target = *v;
        }
    }
    if (gamesGiven && !o.autoplay) {
        error = "--games needs --autoplay: only the bot plays a number of games";
        return std::nullopt;
    }
    if (botCoinsGiven && !o.autoplay) {
        error = "--bot-coins needs --autoplay: the coins are for the bot's shop visits";
        return std::nullopt;
    }
    return o;
}

std::filesystem::path Options::DataFolder() const {
    return dataDir.empty() ? Files::DefaultDataFolder() : std::filesystem::path(dataDir);
}

void Options::ApplyHostOverrides(Json& buildExtra) const {
    if (conversionUrl.empty() && ads.empty() && !noPanel) return;
    Json& host = buildExtra["host"];
    if (!host.is_object()) host = Json::object();
    if (!conversionUrl.empty()) host["conversionUrl"] = conversionUrl;
    if (!ads.empty()) host["ads"] = ads;
    if (noPanel) host["panel"] = false;
}

}  // namespace bs
