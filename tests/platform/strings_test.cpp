// The string tables: complete in every language, the checks on broken ones, lookups, and the
// language a list of preferred locales asks for.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/utf8.h"
#include "platform/data/data_error.h"
#include "platform/i18n/language_choice.h"
#include "platform/i18n/strings.h"
#include "platform/temp_folder.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

// The real tables from the source tree, not fixtures, so a key forgotten in one of them fails
// these tests.
const fs::path kShipped = fs::path(BRICKSHOT_SOURCE_DIR) / "assets" / "strings";

// CheckHolds throws a DataError for a missing key and so ends the test early. The loops that
// follow name the table and key, and also reject texts that are present but empty.
TEST(StringsTest, TheShippedTablesHoldEveryKeyInEveryLanguage) {
    std::unique_ptr<Strings> strings = Strings::Load(kShipped);
    strings->CheckHolds(StringKey::All());
    ASSERT_EQ(strings->languages(), (std::vector<std::string>{"en", "zh"}));
    for (const StringTable& t : strings->tables()) {
        for (std::string_view key : StringKey::All()) EXPECT_TRUE(t.Find(key)) << t.file() << " lacks " << key;
        for (const auto& [key, text] : t.entries()) EXPECT_FALSE(text.empty()) << t.file() << ": " << key;
    }
    // The Chinese table keeps the texts the screens have always shown.
    strings->SetLanguage("zh");
    EXPECT_EQ(strings->Get("menu.play"), "开始游戏");
    EXPECT_EQ(strings->Get("toast.videoNotWatched"), "观看完整视频才能获取奖励哦！");
    strings->SetLanguage("en");
    EXPECT_EQ(strings->Get("menu.play"), "Play");
}

// One faulty Chinese table and the part of the error message that must point to the fault.
struct BrokenTable {
    const char* what;
    const char* zh;  // the Chinese table's text; the English one is always fine
    const char* expected;
};

class BrokenTablesTest : public ::testing::TestWithParam<BrokenTable> {};

// Writes a sound English table beside the faulty one and expects Load to throw. FAIL is reached
// only when the load went through, and the message is searched for a part instead of compared
// whole.
TEST_P(BrokenTablesTest, StopTheLoadNamingTheTableAndTheKey) {
    TempFolder tmp;
    std::ofstream(tmp.path() / "en.json")
        << R"({"language": "en", "name": "English", "strings": {"menu.play": "Play", "menu.shop": "Shop"}})";
    std::ofstream(tmp.path() / "zh.json") << GetParam().zh;
    try {
        Strings::Load(tmp.path());
        FAIL() << GetParam().what << ": loaded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
    }
}

// A case breaks one thing and keeps the rest valid, so the error can come from nothing else. In
// the first, "menu.shop" is known to be missing only because the English table has it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTablesTest,
    ::testing::Values(
        BrokenTable{"a key of another language missing",
                    R"({"language": "zh", "name": "中文", "strings": {"menu.play": "开始游戏"}})",
                    "zh.json: field \"strings.menu.shop\": missing (" },
        BrokenTable{"a text that is no string",
                    R"({"language": "zh", "name": "中文", "strings": {"menu.play": 3, "menu.shop": "小球商店"}})",
                    "zh.json: field \"strings.menu.play\""},
        BrokenTable{"a code that is not the file's name",
                    R"({"language": "cn", "name": "中文", "strings": {"menu.play": "a", "menu.shop": "b"}})",
                    "zh.json: field \"language\""},
        BrokenTable{"no name", R"({"language": "zh", "strings": {"menu.play": "a", "menu.shop": "b"}})",
                    "zh.json: field \"name\""}));

TEST(StringsTest, AKeyTheCodeShowsMustBeInEveryTable) {
    std::unique_ptr<Strings> strings = Strings::Load(kShipped);
    try {
        // The first key is in the shipped tables and the second in none, so the message must name
        // the second.
        strings->CheckHolds({"menu.play", "test.onlyInCode"});
        FAIL() << "loaded without the code's key";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("strings.test.onlyInCode\": missing (the code shows it)"),
                  std::string::npos)
            << e.what();
    }
}

TEST(StringsTest, LookupsFillPlaceholdersAndNeverShowARawKey) {
    // A folder with a single language is enough for a load.
    TempFolder tmp;
    std::ofstream(tmp.path() / "en.json")
        << R"({"language": "en", "name": "English", "strings": {"r": "Reward in {seconds} s, {seconds}!"}})";
    std::unique_ptr<Strings> strings = Strings::Load(tmp.path());
    // Both places of {seconds} are filled, not just the first.
    EXPECT_EQ(strings->Format("r", {{"seconds", "3"}}), "Reward in 3 s, 3!");
    // An unknown key gives an empty text, so a player would see nothing instead of the key's name.
    EXPECT_EQ(strings->Get("no.such.key"), "");
    // Kept to show that a refused language change does not raise the revision.
    unsigned before = strings->revision();
    strings->SetLanguage("xx");  // unknown: nothing changes
    EXPECT_EQ(strings->language(), "en");
    EXPECT_EQ(strings->revision(), before);
}

TEST(LanguageChoiceTest, TheFirstShippedLanguageOfTheLocaleListWinsElseEnglish) {
    // The locales are tried in order by their language part alone, whatever the letter case,
    // region or encoding. For {"fr_FR", "zh_CN"} French is not shipped, so Chinese wins; for
    // {"en_GB", "zh_CN"} English comes first. "C" is skipped, and an empty list gives English.
    const std::vector<std::string> shipped{"en", "zh"};
    struct Case {
        std::vector<std::string> locales;
        const char* language;
    } cases[] = {
        {{"zh_CN"}, "zh"},
        {{"zh-Hant-TW"}, "zh"},
        {{"ZH"}, "zh"},
        {{"en_US"}, "en"},
        {{"en_GB", "zh_CN"}, "en"},
        {{"fr_FR"}, "en"},
        {{"fr_FR", "zh_CN"}, "zh"},
        {{"C", "zh_CN.UTF-8"}, "zh"},
        {{}, "en"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& l : c.locales) joined += l + " ";
        EXPECT_EQ(LanguageForLocales(c.locales, shipped), c.language) << joined;
    }
}

TEST(Utf8Test, DecodesEveryLengthAndMarksBrokenBytes) {
    // One character each of one, two, three and four bytes.
    EXPECT_EQ(DecodeUtf8("a\xC3\x97\xE4\xB8\xAD\xF0\x9F\x98\x80"), (std::u32string{U'a', U'×', U'中', U'\U0001F600'}));
    // A three-byte character cut after its second byte: both leftover bytes get a mark of their
    // own.
    EXPECT_EQ(DecodeUtf8("\xE4\xB8"), (std::u32string{U'\uFFFD', U'\uFFFD'}));
    // 0xFF never starts a UTF-8 sequence, and decoding goes on with the next byte. The literal is
    // split because "b" is a hex digit and would otherwise join the escape.
    EXPECT_EQ(DecodeUtf8("\xFF" "b"), (std::u32string{U'\uFFFD', U'b'}));
}

}  // namespace
}  // namespace bs::test
