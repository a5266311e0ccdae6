// Hostile data files: each case damages one file of a copy of the game's assets (or the input
// script) and runs the real program headless. Every one must stop at the start with status 2
// and a message naming the file and what is wrong, never crash, hang or run on.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/temp_folder.h"

// Each row from Cases() pairs a function that damages a Workspace with the words the error output
// must then contain. The parameterised test makes a workspace, applies the damage, adds whatever
// arguments it returns, and hands them to RunProgram, which starts BRICKSHOT_BINARY as a child
// process and brings back an Outcome. Assets, input script and error log all lie in that
// workspace's temp folder, so it has to stay alive until the child has ended. The environ declared
// here is passed on, giving the child the test's own environment.
extern char** environ;

namespace bs::test {
namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged, with no line-end translation. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content, creating the file when it is not there yet; its folder must already
// exist.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// The status of -1 is kept only when no child could be started; a real exit gives 0 to 255, so the
// two cannot be confused.
struct Outcome {
    int status = -1;  // exit status, or 128 + signal
    bool timedOut = false;
    std::string errors;
};

// Runs the program with a wall-clock limit, so a hang fails the case instead of the suite.
Outcome RunProgram(const std::vector<std::string>& args, const fs::path& errorsFile, double limitSeconds) {
    // Owns the argument strings for the whole call, the program's path first, as argv[0] expects.
    std::vector<std::string> all{BRICKSHOT_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, so `all` must not grow or change from here
    // until the spawn.
    for (std::string& a : all) argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Errors go to a file and not a pipe: a child that writes a lot can never block on a full pipe
    // while the parent only polls for its exit.
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome out;
    // A non-zero result means there is no child to wait for, so the default outcome goes back and
    // fails the caller's status check.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return out;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The steady clock is not moved by changes to the system time, so the limit stays true.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    int wstatus = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, and its pid once it has ended
    // and wstatus is filled in.
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // SIGKILL cannot be caught or ignored, so the blocking wait after it ends and leaves
            // no zombie. The status then comes out as 128 + 9 = 137.
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            out.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // An exit with 2 gives 2, while a crash by SIGSEGV (11) gives 139, so a crash cannot pass for
    // the expected status.
    out.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    // Read only after the child has ended, when everything it wrote is in the file.
    out.errors = ReadText(errorsFile);
    return out;
}

// A folder with a copy of the assets and an empty input script, for one case to damage.
struct Workspace {
    // Must stay the first member: members are initialised in the order they are declared, and both
    // paths below are built from it.
    TempFolder temp;
    fs::path assets = temp / "assets";
    fs::path input = temp / "input.json";
    Workspace() {
        fs::copy(fs::path(BRICKSHOT_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
        // A valid script with no events. The baseline test passes it on; a damaged case uses this
        // file only when its function returns --input.
        WriteText(input, "[]\n");
    }
};

// Replaces the first `from` in an asset file; the case fails when the file has none.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadText(file);
    const size_t at = text.find(from);
    // A fatal assertion leaves only this function, not the test that called it, which is why the
    // test body asks HasFatalFailure() after the damage.
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    text.replace(at, from.size(), to);
    WriteText(file, text);
}

// Keeps the first half of the bytes, rounded down: 301 bytes become 150, which leaves a JSON
// file's outer bracket unclosed.
void Truncate(const fs::path& file) {
    const std::string text = ReadText(file);
    WriteText(file, text.substr(0, text.size() / 2));
}

// Nested("[", "]", 3, "") gives "[[[]]]".
std::string Nested(const std::string& open, const std::string& close, int depth, const std::string& inner) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

struct HostileCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Damages the workspace; returns no extra arguments or the ones the case needs.
    std::function<std::vector<std::string>(Workspace&)> damage;
    // Looked for one by one, in any order and anywhere in the output.
    std::vector<std::string> words;  // all must appear in the error output
};

// Test names show the case, not its bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

using Args = std::vector<std::string>;

// The helpers below return functions that run later, inside the test, when this call is long over.
// They therefore capture by copy; the `file` pointers stay valid because they point to string
// literals.
std::vector<HostileCase> Cases() {
    auto edit = [](const char* file, std::string from, std::string to) {
        return [=](Workspace& w) {
            Replace(w.assets / file, from, to);
            return Args{};
        };
    };
    auto write = [](const char* file, std::string content) {
        return [=](Workspace& w) {
            WriteText(w.assets / file, content);
            return Args{};
        };
    };
    auto truncate = [](const char* file) {
        return [=](Workspace& w) {
            Truncate(w.assets / file);
            return Args{};
        };
    };
    // Unlike the helpers above, it leaves the assets alone and returns arguments, since the script
    // is read only when --input names it.
    auto input = [](std::string content) {
        return [=](Workspace& w) {
            WriteText(w.input, content);
            return Args{"--input", w.input.string()};
        };
    };
    const std::string deepArray = Nested("[", "]", 10000, "");
    // Each level is an object with a one-child list: 100 levels of objects, 200 of JSON.
    const std::string deepObjects =
        Nested(R"({"name": "n", "children": [)", "]}", 100, R"({"name": "leaf"})");
    // The numbers are picked to hit one limit each. 1e309 is beyond a double (about 1.8e308),
    // while 1e39 fits a double but not a float (about 3.4e38). The object tree stays under the 256
    // levels of JSON, so the limit of 64 levels of children is the one that must speak. The
    // duplicate key in build.json is put in with a line break, so the message has two different
    // lines to name.
    return {
        // Nesting.
        {"SceneNested10000Deep", write("scenes/game.json", R"({"objects": )" + deepArray + "}"),
         {"game.json", "nested deeper than 256 levels"}},
        {"TemplateNested10000Deep", write("templates/Brick.json", deepArray), {"Brick.json", "nested deeper than 256"}},
        {"SoundNested10000Deep", write("sounds/coin.json", R"({"notes": )" + deepArray + "}"),
         {"coin.json", "nested deeper than 256"}},
        {"InputNested10000Deep", input(deepArray), {"input.json", "nested deeper than 256"}},
        {"ObjectTree100Deep", write("templates/hitParticle.json", deepObjects),
         {"hitParticle.json", "nested deeper than 64 levels of children"}},
        // Numbers beyond a double, beyond a float.
        {"BuildNumberBeyondDouble", edit("build.json", "0.016666668", "1e309"),
         {"build.json", "fixedDeltaTime", "beyond the range"}},
        {"SceneNumberBeyondDouble", edit("scenes/game/board.json", R"("numberOfBrickPerRow": 7)", R"("numberOfBrickPerRow": 1e309)"),
         {"board.json", "numberOfBrickPerRow", "beyond the range"}},
        {"TemplateNumberBeyondDouble", edit("templates/Row.json", "1.5", "-1e309"),
         {"Row.json", "moveDownVelocity", "beyond the range"}},
        {"TemplateNumberBeyondFloat", edit("templates/Brick.json", R"("characterSize": 0.44)", R"("characterSize": 1e39)"),
         {"Brick.json", "characterSize", "beyond the range of a float"}},
        {"InputNumberBeyondDouble", input(R"([{"frame": 1e309, "type": "down", "x": 1, "y": 1}])"),
         {"input.json", "frame", "beyond the range"}},
        {"InputCoordinateBeyondFloat", input(R"([{"frame": 1, "type": "down", "x": 1e39, "y": 1}])"),
         {"input.json", "\"x\"", "beyond the range of a float"}},
        {"SoundNumberBeyondFloat", write("sounds/coin.json", R"({"wave": "sine", "frequency": 440, "duration": 0.1, "attack": 1e39})"),
         {"coin.json", "attack", "beyond the range of a float"}},
        // Duplicate keys.
        {"SceneDuplicateKey", edit("scenes/game/board.json", R"("numberOfBrickPerRow": 7)", R"("numberOfBrickPerRow": 7, "numberOfBrickPerRow": 8)"),
         {"board.json", "\"numberOfBrickPerRow\" appears twice", "at line"}},
        {"BuildDuplicateKey", edit("build.json", R"("fixedDeltaTime")", R"("fixedDeltaTime": 0.02,
  "fixedDeltaTime")"),
         {"build.json", "\"fixedDeltaTime\" appears twice", "at line 11 and at line 12"}},
        // Settings outside what a working game needs.
        {"FixedDeltaTimeTiny", edit("build.json", "0.016666668", "1e-30"), {"build.json", "fixedDeltaTime", "0.001 to 0.05"}},
        {"FixedDeltaTimeNanosecond", edit("build.json", "0.016666668", "1e-9"), {"fixedDeltaTime", "0.001 to 0.05"}},
        {"FixedDeltaTimeHuge", edit("build.json", "0.016666668", "1e39"), {"fixedDeltaTime", "0.001 to 0.05"}},
        {"FixedDeltaTimeHundred", edit("build.json", "0.016666668", "100"), {"fixedDeltaTime", "0.001 to 0.05"}},
        {"NoBricksPerRow", edit("scenes/game/board.json", R"("numberOfBrickPerRow": 7)", R"("numberOfBrickPerRow": 0)"),
         {"board.json", "numberOfBrickPerRow", "from 1 to 20"}},
        {"NegativeBricksPerRow", edit("scenes/game/board.json", R"("numberOfBrickPerRow": 7)", R"("numberOfBrickPerRow": -1)"),
         {"numberOfBrickPerRow", "from 1 to 20"}},
        {"HugeBricksPerRow", edit("scenes/game/board.json", R"("numberOfBrickPerRow": 7)", R"("numberOfBrickPerRow": 100000)"),
         {"numberOfBrickPerRow", "from 1 to 20"}},
        {"ZeroTotalProb", edit("scenes/game/board.json", R"("totalprob": 100)", R"("totalprob": 0)"),
         {"board.json", "totalprob", "from 1 to 1000000"}},
        {"NegativeTotalProb", edit("scenes/game/board.json", R"("totalprob": 100)", R"("totalprob": -5)"), {"totalprob", "from 1"}},
        {"NegativeSpriteSize", edit("templates/Brick.json", R"(brick.svg", "size": [1, 1])", R"(brick.svg", "size": [-1, 1])"),
         {"Brick.json", "size", "from 0 to 1000"}},
        {"ZeroBrickCollider", edit("templates/Brick.json", R"("BoxCollider2D", "size": [1, 1])", R"("BoxCollider2D", "size": [0, 0])"),
         {"Brick.json", "size", "above 0"}},
        {"ZeroMoveDownVelocity", edit("templates/Row.json", "1.5", "0"), {"Row.json", "moveDownVelocity", "above 0"}},
        // An animation that never moves: the aiming arrow would never show.
        {"ZeroArrowShowVelocity", edit("scenes/game/launcher.json", R"("showVelocity": 2.5)", R"("showVelocity": 0)"),
         {"launcher.json", "showVelocity", "above 0"}},
        {"HugeFontSize", edit("scenes/game/screens/game_over.json", R"("fontSize": 96)", R"("fontSize": 100000)"),
         {"game_over.json", "Canvas/GameOver/", "fontSize", "at most 960"}},
        {"HugeCharacterSize", edit("templates/Brick.json", R"("characterSize": 0.44)", R"("characterSize": 100)"),
         {"Brick.json", "characterSize", "at most 5"}},
        // Data first used late in a game.
        {"TruncatedHorizontalLaser", truncate("templates/HorizontalBonus.json"), {"HorizontalBonus.json", "not valid JSON"}},
        {"TruncatedVerticalLaser", truncate("templates/VerticalBonus.json"), {"VerticalBonus.json", "not valid JSON"}},
        {"TruncatedCoinPlus1", truncate("templates/CoinPlus1.json"), {"CoinPlus1.json", "not valid JSON"}},
        {"BrokenBeamSprite", write("sprites/beam.svg", "not an image at all"), {"beam.svg", "no readable image"}},
        {"BrokenSoundOffSprite", write("sprites/icon_sound_off.svg", "<svg"), {"icon_sound_off.svg", "no readable image"}},
        {"EmptySprite", write("sprites/ball.svg", ""), {"ball.svg", "empty file"}},
        // Files that are not regular files.
        {"InputFromFifo",
         [](Workspace& w) {
             fs::path fifo = w.temp / "input.fifo";
             // Opening a FIFO for reading blocks until someone opens it for writing, and nobody
             // does here: a program that simply opened it would hang until the time limit.
             mkfifo(fifo.c_str(), 0600);
             return Args{"--input", fifo.string()};
         },
         {"input.fifo", "not a regular file"}},
        {"InputFromDevZero", [](Workspace&) { return Args{"--input", "/dev/zero"}; }, {"/dev/zero", "not a regular file"}},
        {"InputFromFolder", [](Workspace& w) { return Args{"--input", w.temp.path().string()}; }, {"is a folder"}},
        // A file the game scene includes.
        {"MissingScreenFile",
         [](Workspace& w) {
             // The error has to lead from the including scene and its object to the absent file,
             // hence the many words.
             fs::remove(w.assets / "scenes/game/screens/pause.json");
             return Args{};
         },
         {"game.json", "object \"Canvas\"", "field \"include\"", "no file", "screens/pause.json"}},
        {"SceneIsFifo",
         [](Workspace& w) {
             // mkfifo fails when the path exists, so the real scene has to go first.
             fs::remove(w.assets / "scenes/game.json");
             mkfifo((w.assets / "scenes/game.json").c_str(), 0600);
             return Args{};
         },
         {"game.json", "not a regular file"}},
    };
}

class HostileData : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileData, StopsAtTheStartWithStatus2NamingTheProblem) {
    Workspace w;
    Args extra = GetParam().damage(w);
    // When the text to replace was not found the assets are undamaged, and running on would only
    // add misleading failures.
    if (HasFatalFailure()) return;
    // The frame count ends a run that wrongly accepts the damage, so it shows up as a wrong status
    // and not as a timeout. The data folder lies in the workspace, so cases do not share one.
    Args args{"--headless", "--frames", "30", "--assets", w.assets.string(), "--data-dir", (w.temp / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // The start scene is a menu; the game scene is where the damage is.
    args.insert(args.end(), {"--scene", (w.assets / "scenes/game.json").string()});
    Outcome out = RunProgram(args, w.temp / "errors.txt", 30);
    EXPECT_FALSE(out.timedOut) << "still running after 30 s";
    EXPECT_EQ(out.status, 2) << out.errors;
    // Each missing word is reported on its own, along with the whole error output.
    for (const std::string& word : GetParam().words) EXPECT_NE(out.errors.find(word), std::string::npos) << word << " in: " << out.errors;
}

// The generator replaces the default index with the case's name, as in
// Files/HostileData.StopsAtTheStartWithStatus2NamingTheProblem/EmptySprite. Building the list
// touches no files; the damage is done in each test's own workspace.
INSTANTIATE_TEST_SUITE_P(Files, HostileData, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.name); });

// The undamaged copy runs: the cases above fail for their damage alone.
TEST(HostileDataBaseline, UndamagedAssetsRun) {
    // Uses the same arguments as the damaged cases, plus the untouched input script, so that
    // --input itself is shown to work too.
    Workspace w;
    Outcome out = RunProgram({"--headless", "--frames", "30", "--assets", w.assets.string(), "--data-dir",
                              (w.temp / "data").string(), "--input", w.input.string(), "--scene",
                              (w.assets / "scenes/game.json").string()},
                             w.temp / "errors.txt", 30);
    EXPECT_EQ(out.status, 0) << out.errors;
}

}  // namespace
}  // namespace bs::test
