#include "platform/base/files.h"

#include "scoped_env.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace bs {
namespace {
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    test::TempFolder folder_;
};

TEST_F(FilesTest, WrittenBytesReadBackUnchanged) {
    std::string binary = std::string("a\0b\xff\r\n", 6);
    std::string large(3 * 1024 * 1024 + 17, 'x');
    for (const std::string& content : {std::string(), std::string("plain text"), binary, large}) {
        fs::path file = folder_ / "a" / "b" / "c.dat";
        ASSERT_TRUE(Files::WriteAll(file, content));
        EXPECT_EQ(Files::ReadAll(file).value(), content);
    }
    // Only the file itself is left; the temporary it was written through is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "a" / "b"), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, WriteReplacesLongerContent) {
    fs::path file = folder_ / "save.json";
    ASSERT_TRUE(Files::WriteAll(file, "a much longer first content"));
    ASSERT_TRUE(Files::WriteAll(file, "short"));
    EXPECT_EQ(Files::ReadAll(file).value(), "short");
}

TEST_F(FilesTest, ReadingWhatIsNotAFileGivesNothing) {
    EXPECT_FALSE(Files::ReadAll(folder_ / "missing.txt"));
    EXPECT_FALSE(Files::ReadAll(folder_.path()));
    // A caller that reads the bytes without checking fails loudly, with the reason.
    try {
        (void)Files::ReadAll(folder_.path()).value();
        ADD_FAILURE() << "read a failed result";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("is a folder"), std::string::npos) << e.what();
    }
}

TEST_F(FilesTest, FailedWriteReportsAndKeepsTheOldFile) {
    fs::path blocker = folder_ / "blocker";
    ASSERT_TRUE(Files::WriteAll(blocker, "old"));
    fs::create_directories(folder_ / "taken");

    Result<void> underAFile = Files::WriteAll(blocker / "child.txt", "x");  // a file stands where a folder must
    Result<void> overAFolder = Files::WriteAll(folder_ / "taken", "x");     // a folder stands where the file goes
    ASSERT_FALSE(underAFile);
    ASSERT_FALSE(overAFolder);
    EXPECT_NE(underAFile.error().message.find("blocker"), std::string::npos) << underAFile.error().message;
    EXPECT_NE(overAFolder.error().message.find("taken"), std::string::npos) << overAFolder.error().message;
    EXPECT_EQ(Files::ReadAll(blocker).value(), "old");
    EXPECT_TRUE(fs::is_directory(folder_ / "taken"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 2);
}

// Whatever stands at the path and is not a regular file stays as it is.
TEST_F(FilesTest, OnlyARegularFileIsReplaced) {
    ASSERT_TRUE(Files::WriteAll(folder_ / "target.txt", "kept"));
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0644), 0);
    fs::create_symlink(folder_ / "target.txt", folder_ / "link");
    fs::create_symlink(folder_ / "nowhere", folder_ / "dangling");
    fs::create_directory(folder_ / "folder");
    // Only root may make a device node; the rest of the table holds for anyone.
    const bool device = ::mknod((folder_ / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    struct Case {
        const char* name;
        fs::file_type type;
        const char* says;
    };
    std::vector<Case> cases = {
        {"fifo", fs::file_type::fifo, "a FIFO"},
        {"link", fs::file_type::symlink, "a symbolic link"},
        {"dangling", fs::file_type::symlink, "a symbolic link"},
        {"folder", fs::file_type::directory, "a folder"},
    };
    if (device) cases.push_back({"null", fs::file_type::character, "a character device"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder_ / c.name;
        Result<void> written = Files::WriteAll(path, "new");
        ASSERT_FALSE(written);
        const std::string& error = written.error().message;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(path).type(), c.type);
    }
    EXPECT_EQ(Files::ReadAll(folder_ / "target.txt").value(), "kept");
    EXPECT_FALSE(fs::exists(folder_ / "nowhere"));
    // No temporary is left behind either.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()),
              static_cast<long>(cases.size()) + 1);
}

TEST_F(FilesTest, CreateFolderMakesEveryLevel) {
    fs::path nested = folder_ / "one" / "two" / "three";
    EXPECT_FALSE(Files::Exists(nested));
    EXPECT_TRUE(Files::CreateFolder(nested));
    EXPECT_TRUE(Files::CreateFolder(nested));  // already there
    EXPECT_TRUE(Files::Exists(nested));
    EXPECT_TRUE(fs::is_directory(nested));

    ASSERT_TRUE(Files::WriteAll(folder_ / "plain", ""));
    Result<void> overAFile = Files::CreateFolder(folder_ / "plain");
    ASSERT_FALSE(overAFile);
    EXPECT_NE(overAFile.error().message.find("plain"), std::string::npos) << overAFile.error().message;
    EXPECT_NE(overAFile.error().message.find("a file is in the way"), std::string::npos) << overAFile.error().message;
}

// The reason is the creation's own: the check that follows it must not replace it with its own
// (for a folder that was refused, "No such file or directory").
TEST_F(FilesTest, AFolderThatMayNotBeMadeSaysWhy) {
    // The kernel's own file system refuses new folders even to root.
    if (!fs::is_directory("/sys/kernel")) GTEST_SKIP() << "no /sys here";
    Result<void> refused = Files::CreateFolder("/sys/brickshot-test/listing");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("/sys/brickshot-test/listing"), std::string::npos) << refused.error().message;
    EXPECT_NE(refused.error().message.find("Operation not permitted"), std::string::npos) << refused.error().message;
    EXPECT_EQ(refused.error().message.find("No such file"), std::string::npos) << refused.error().message;
}

struct DataFolderCase {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

TEST(FilesDataFolder, FollowsTheXdgRules) {
    const DataFolderCase cases[] = {
        {"/xdg/data", "/home/player", "/xdg/data/brickshot"},
        {nullptr, "/home/player", "/home/player/.local/share/brickshot"},
        {"", "/home/player", "/home/player/.local/share/brickshot"},
        {"relative/data", "/home/player", "/home/player/.local/share/brickshot"},
    };
    for (const auto& c : cases) {
        test::ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        test::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Files::DefaultDataFolder(), fs::path(c.expected)) << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
}

}  // namespace
}  // namespace bs
