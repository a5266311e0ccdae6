// Where the program finds its data: beside itself, in the installed layout, or as told.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "temp_folder.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

/// Writes a one-scene assets folder whose only object carries `marker` as its name.
void WriteAssets(const fs::path& folder, const std::string& marker) {
    fs::create_directories(folder / "scenes");
    std::ofstream(folder / "build.json") << R"({"scenes": ["scenes/only.json"]})";
    std::ofstream(folder / "scenes" / "only.json") << R"({"objects": [{"name": ")" << marker << R"("}]})";
    fs::copy(fs::path(BRICKSHOT_SOURCE_DIR) / "assets" / "strings", folder / "strings", fs::copy_options::recursive);
}

/// Runs a copy of the program from the temporary folder's root and returns its dump.
std::string RunCopy(const TempFolder& tmp, const fs::path& program, const std::string& extra = "") {
    fs::create_directories(program.parent_path());
    fs::copy_file(BRICKSHOT_BINARY, program, fs::copy_options::overwrite_existing);
    fs::path dump = tmp.path() / "dump.json";
    std::string cmd = "cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + program.string() +
                      "' --headless --frames 2 --data-dir '" + (tmp.path() / "data").string() + "' --dump '" +
                      dump.string() + "' " + extra + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dump);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AssetsLocationTest, ProgramReadsTheAssetsLaidOutWithIt) {
    struct Case {
        const char* layout;
        const char* program;  // relative to the temporary folder
        const char* assets;
    };
    const Case cases[] = {
        {"beside the program", "moved/brickshot", "moved/assets"},
        {"installed", "prefix/bin/brickshot", "prefix/share/brickshot/assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        TempFolder tmp;
        WriteAssets(tmp.path() / c.assets, "FromTheLayout");
        std::string dump = RunCopy(tmp, tmp.path() / c.program);
        EXPECT_NE(dump.find("\"FromTheLayout\""), std::string::npos) << dump.substr(0, 400);
    }
}

TEST(AssetsLocationTest, AssetsOptionOverridesTheLayout) {
    TempFolder tmp;
    WriteAssets(tmp.path() / "moved" / "assets", "FromTheLayout");
    WriteAssets(tmp.path() / "chosen", "FromTheOption");
    std::string dump = RunCopy(tmp, tmp.path() / "moved" / "brickshot", "--assets '" + (tmp.path() / "chosen").string() + "'");
    EXPECT_NE(dump.find("\"FromTheOption\""), std::string::npos) << dump.substr(0, 400);
}

}  // namespace
}  // namespace bs::test
