// The program's own answers to a bad command line and to output paths it must not replace.
#include "child_process.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace bs {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct OutputCase {
    const char* name;
    const char* option;  // --dump or --screenshot
    // Puts something that is not a regular file at `path`; `keep` is a file it must not touch.
    void (*make)(const fs::path& path, const fs::path& keep);
    fs::file_type type;
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

void MakeFifo(const fs::path& path, const fs::path&) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }
void MakeLink(const fs::path& path, const fs::path& keep) { fs::create_symlink(keep, path); }
void MakeFolder(const fs::path& path, const fs::path&) { fs::create_directory(path); }

class OutputFileTest : public ::testing::TestWithParam<OutputCase> {
protected:
    test::TempFolder folder_;
};

TEST_P(OutputFileTest, WhatIsNotARegularFileIsLeftAndNamed) {
    const OutputCase& c = GetParam();
    const fs::path target = folder_ / "out", keep = folder_ / "precious.txt";
    std::ofstream(keep) << "precious";
    c.make(target, keep);

    test::ChildProcess child({"--headless", "--frames", "3", "--data-dir", (folder_ / "data").string(), c.option,
                              target.string()},
                             folder_ / "log.txt");
    std::optional<int> status = child.Wait(30s);
    ASSERT_TRUE(status) << "hangs on " << c.name << ": " << child.Log();
    EXPECT_EQ(*status, 1) << child.Log();
    EXPECT_NE(child.Log().find(target.string()), std::string::npos) << child.Log();
    EXPECT_EQ(fs::symlink_status(target).type(), c.type);
    std::ifstream in(keep);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "precious");
}

INSTANTIATE_TEST_SUITE_P(
    Targets, OutputFileTest,
    ::testing::Values(OutputCase{"DumpToFifo", "--dump", MakeFifo, fs::file_type::fifo},
                      OutputCase{"DumpToSymlink", "--dump", MakeLink, fs::file_type::symlink},
                      OutputCase{"DumpToFolder", "--dump", MakeFolder, fs::file_type::directory},
                      OutputCase{"ScreenshotToFifo", "--screenshot", MakeFifo, fs::file_type::fifo},
                      OutputCase{"ScreenshotToSymlink", "--screenshot", MakeLink, fs::file_type::symlink}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(CommandLineTest, GamesWithoutTheBotIsRefused) {
    test::TempFolder folder;
    test::ChildProcess child({"--headless", "--games", "3", "--data-dir", (folder / "data").string()},
                             folder / "log.txt");
    EXPECT_EQ(child.Wait(30s), 2) << child.Log();
    EXPECT_NE(child.Log().find("--games needs --autoplay"), std::string::npos) << child.Log();
    EXPECT_FALSE(fs::exists(folder / "data")) << "refused before anything was started";
}

}  // namespace
}  // namespace bs
