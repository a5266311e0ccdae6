#include "platform/data/json.h"

#include <gtest/gtest.h>

namespace bs {
namespace {

TEST(Json, MembersKeepTheirWrittenOrder) {
    const std::string text = R"({"zeta":1,"alpha":[true,null,2.5],"mid":{"b":"x","a":"y"}})";
    auto parsed = ParseJson(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(ToCompactText(*parsed), text);
    EXPECT_EQ(ToPrettyText(Json{{"b", 1}, {"a", 2}}), "{\n  \"b\": 1,\n  \"a\": 2\n}");
}

TEST(Json, BadTextIsReportedWithItsPlace) {
    for (const char* text : {"", "{", "{\"a\":1,}", "[1] 2", "// note\n{}", "{\"a\":\"\xff\"}"}) {
        Result<Json> parsed = ParseJson(text);
        ASSERT_FALSE(parsed) << text;
        const std::string& error = parsed.error().message;
        EXPECT_NE(error.find("line"), std::string::npos) << error;
        EXPECT_FALSE(error.starts_with("[json.exception")) << error;
    }
}

TEST(Json, InvalidUtf8IsReplacedWhenWritten) {
    Json value = {{"name", std::string("ab\xff")}};
    EXPECT_EQ(ToCompactText(value), "{\"name\":\"ab\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace bs
