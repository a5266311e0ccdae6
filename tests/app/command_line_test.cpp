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
    // Puts something that is not a regular file at `path`, or in the way of its folder; `keep`
    // is a file it must not touch.
    void (*make)(const fs::path& path, const fs::path& keep);
    fs::file_type type;  // what stays at `path`
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

void MakeFifo(const fs::path& path, const fs::path&) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }
void MakeLink(const fs::path& path, const fs::path& keep) { fs::create_symlink(keep, path); }
void MakeFolder(const fs::path& path, const fs::path&) { fs::create_directory(path); }
// A regular file where the folder of `path` should be.
void BlockTheFolder(const fs::path& path, const fs::path&) { std::ofstream(path.parent_path()) << "in the way"; }

class OutputFileTest : public ::testing::TestWithParam<OutputCase> {
protected:
    test::TempFolder folder_;
};

TEST_P(OutputFileTest, WhatCannotBeWrittenIsRefusedBeforeTheRunLeftAndNamed) {
    const OutputCase& c = GetParam();
    const fs::path target = folder_ / "sub" / "out", keep = folder_ / "precious.txt";
    std::ofstream(keep) << "precious";
    if (c.make != BlockTheFolder) fs::create_directory(target.parent_path());
    c.make(target, keep);

    test::ChildProcess child({"--headless", "--frames", "3", "--data-dir", (folder_ / "data").string(), c.option,
                              target.string()},
                             folder_ / "log.txt");
    std::optional<int> status = child.Wait(30s);
    ASSERT_TRUE(status) << "hangs on " << c.name << ": " << child.Log();
    EXPECT_EQ(*status, 1) << child.Log();
    EXPECT_NE(child.Log().find(target.string()), std::string::npos) << child.Log();
    EXPECT_EQ(child.Log().find("first frame drawn"), std::string::npos) << "refused only after the run: " << child.Log();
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
                      OutputCase{"DumpBehindAFile", "--dump", BlockTheFolder, fs::file_type::not_found},
                      OutputCase{"ScreenshotToFifo", "--screenshot", MakeFifo, fs::file_type::fifo},
                      OutputCase{"ScreenshotToSymlink", "--screenshot", MakeLink, fs::file_type::symlink},
                      OutputCase{"ScreenshotToFolder", "--screenshot", MakeFolder, fs::file_type::directory},
                      OutputCase{"ScreenshotBehindAFile", "--screenshot", BlockTheFolder, fs::file_type::not_found}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(CommandLineTest, TheDumpAndTheScreenshotBothMakeTheirMissingFolders) {
    test::TempFolder folder;
    const fs::path dump = folder / "a" / "b" / "dump.json", picture = folder / "c" / "d" / "last.png";
    test::ChildProcess child({"--headless", "--frames", "3", "--data-dir", (folder / "data").string(), "--dump",
                              dump.string(), "--screenshot", picture.string()},
                             folder / "log.txt");
    EXPECT_EQ(child.Wait(30s), 0) << child.Log();
    EXPECT_GT(fs::file_size(dump), 0u);
    EXPECT_GT(fs::file_size(picture), 0u);
}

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
