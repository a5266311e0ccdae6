// The shared reader of JSON data files: what it refuses beyond the grammar, and what it keeps.
#include "platform/data/json_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "platform/base/files.h"
#include "platform/data/data_error.h"
#include "temp_folder.h"

namespace bs {
namespace {

std::string ErrorOf(const std::string& text) {
    try {
        JsonFile::Parse(text, "f.json");
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}

std::string Nest(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonFile, ValidTextParsesAsTheLibraryParsesIt) {
    for (const char* text : {R"({"b": [1, 2.5, -3e2, "x\"y", {"a": null}], "a": {"b": {}}})", "[]", "  7 ",
                             R"({"k": "[{\"k\": 1}]", "n": "1e999"})", R"([{"k": 1}, {"k": 2}])"}) {
        EXPECT_EQ(JsonFile::Parse(text, "f.json"), Json::parse(text)) << text;
    }
}

TEST(JsonFile, ElementByElementEveryElementOfTheTopListComesInOrderAndAnythingElseIsNoList) {
    for (const char* text : {R"([{"b": [1, {"c": 2}]}, 7, "x", [3, [4]], null, {}])", "[]", " [ [] ] "}) {
        Json elements = Json::array();
        size_t next = 0;
        EXPECT_TRUE(JsonFile::ParseEach(text, "f.json", [&](size_t index, const Json& element) {
            EXPECT_EQ(index, next++);
            elements.push_back(element);
        }));
        EXPECT_EQ(elements, Json::parse(text)) << text;
    }
    for (const char* text : {R"({"a": [1, 2]})", "7", R"("[1]")"}) {
        EXPECT_FALSE(JsonFile::ParseEach(text, "f.json", [](size_t, const Json&) { ADD_FAILURE(); })) << text;
    }
}

TEST(JsonFile, DepthUpToTheLimitPassesAndOneMoreFails) {
    EXPECT_EQ(ErrorOf(Nest(JsonFile::kMaxDepth)), "");
    EXPECT_NE(ErrorOf(Nest(JsonFile::kMaxDepth + 1)).find("f.json: nested deeper than 256 levels"), std::string::npos);
    EXPECT_NE(ErrorOf(Nest(100000)).find("nested deeper than 256"), std::string::npos);
    EXPECT_NE(ErrorOf(std::string(100000, '{')).find("nested deeper than 256"), std::string::npos);
}

struct Refusal {
    const char* text;
    const char* message;
};

class JsonFileRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(JsonFileRefuses, NamingTheFileTheFieldAndTheLines) {
    EXPECT_EQ(ErrorOf(GetParam().text), GetParam().message);
    // Read element by element, the same text is refused in the same words.
    try {
        JsonFile::ParseEach(GetParam().text, "f.json", [](size_t, const Json&) {});
        ADD_FAILURE() << "accepted element by element";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonFileRefuses,
    ::testing::Values(
        Refusal{"{\"a\": 1,\n \"a\": 2}",
                R"(f.json: field "a": the key "a" appears twice in one object, at line 1 and at line 2)"},
        // Escapes spell the same key.
        Refusal{"{\"a\": 1,\n\n \"\\u0061\": 2}",
                R"(f.json: field "a": the key "a" appears twice in one object, at line 1 and at line 3)"},
        Refusal{"{\"o\": [{\"x\": 1}, {\"y\": 1, \"y\": 1}]}",
                R"(f.json: field "o[1].y": the key "y" appears twice in one object, at line 1 and at line 1)"},
        Refusal{"{\"objects\": [{}, {\"s\": [1,\n 1e309]}]}",
                R"(f.json: field "objects[1].s[1]": the number 1e309 is beyond the range of numbers (about 1.8e308) (line 2))"},
        Refusal{"[-1e400]", R"(f.json: field "[0]": the number -1e400 is beyond the range of numbers (about 1.8e308) (line 1))"},
        Refusal{"{\"a\": 1,}", "f.json: not valid JSON: parse error at line 1, column 9: syntax error while parsing object key - "
                               "unexpected '}'; expected string literal"}));

TEST(JsonFile, SameKeysInSiblingObjectsAreFine) {
    EXPECT_EQ(ErrorOf(R"([{"a": 1, "b": {"a": 2}}, {"a": 3}])"), "");
}

class JsonFileRead : public ::testing::Test {
protected:
    test::TempFolder folder_;
};

TEST_F(JsonFileRead, OnlyRegularFilesOfBoundedSizeAreRead) {
    const auto fifo = folder_ / "pipe.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    Result<std::string> fromFifo = Files::ReadAll(fifo);  // returns at once: no writer is waited for
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_FALSE(fromFifo);
    EXPECT_EQ(fromFifo.error().message, "is not a regular file (a pipe, socket or device)");
    Result<std::string> fromDevice = Files::ReadAll("/dev/zero");
    ASSERT_FALSE(fromDevice);
    EXPECT_EQ(fromDevice.error().message, "is not a regular file (a pipe, socket or device)");

    const auto big = folder_ / "big.json";
    std::ofstream(big) << std::string(1000, ' ') << "[]";
    Result<std::string> tooLarge = Files::ReadAll(big, 1000);
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.error().message, "is larger than 1000 bytes");
    EXPECT_EQ(Files::ReadAll(big, 1002)->size(), 1002u);

    try {
        JsonFile::Read(fifo);
        ADD_FAILURE() << "a FIFO was read";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), fifo.string() + ": cannot be read: is not a regular file (a pipe, socket or device)");
    }
}

}  // namespace
}  // namespace bs
