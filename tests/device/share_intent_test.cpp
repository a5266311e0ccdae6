// The share request as calls through the Android bridge: which, in which order, with what.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/share_intent.h"
#include "platform/android/recording_android_bridge.h"

namespace bs::test {
namespace {

using Op = RecordingAndroidBridge::Op;
using V = AndroidValue;

TEST(ShareIntent, NineStepsInOrderWithTheirArguments) {
    RecordingAndroidBridge bridge;
    bridge.SetStatic("android.content.Intent", "ACTION_SEND", V::String("android.intent.action.SEND"));
    bridge.SetStatic("android.content.Intent", "EXTRA_STREAM", V::String("android.intent.extra.STREAM"));
    bridge.SetStatic("android.content.Intent", "EXTRA_TEXT", V::String("android.intent.extra.TEXT"));
    ShareIntent::Send(bridge, "beat 42", "/data/stackScreenshot.png", "");

    const auto& c = bridge.calls();
    ASSERT_EQ(c.size(), 12u);  // nine steps; three of them read a static field first
    auto result = [&](size_t i) { return c[i].result; };

    struct Expected {
        Op op;
        std::string className, name;
    };
    const std::vector<Expected> order = {
        {Op::newObject, "android.content.Intent", ""},                  // 1 the intent
        {Op::getStatic, "android.content.Intent", "ACTION_SEND"},       // 2
        {Op::callMethod, "", "setAction"},
        {Op::callStatic, "android.net.Uri", "parse"},                   // 3 the image's address
        {Op::getStatic, "android.content.Intent", "EXTRA_STREAM"},      // 4
        {Op::callMethod, "", "putExtra"},
        {Op::callMethod, "", "setType"},                                // 5
        {Op::getStatic, "android.content.Intent", "EXTRA_TEXT"},        // 6
        {Op::callMethod, "", "putExtra"},
        {Op::getStatic, std::string(AndroidBridge::kPlayerClass), "currentActivity"},  // 7
        {Op::callStatic, "android.content.Intent", "createChooser"},    // 8
        {Op::callMethod, "", "startActivity"},                          // 9
    };
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        EXPECT_EQ(c[i].op, order[i].op);
        EXPECT_EQ(c[i].className, order[i].className);
        EXPECT_EQ(c[i].name, order[i].name);
    }

    const V intent = result(0);
    EXPECT_TRUE(c[0].args.empty());
    EXPECT_EQ(c[2].target, intent);
    EXPECT_EQ(c[2].args, (AndroidArgs{V::String("android.intent.action.SEND")}));
    EXPECT_EQ(c[3].args, (AndroidArgs{V::String("file:///data/stackScreenshot.png")}));
    EXPECT_EQ(c[5].target, intent);
    EXPECT_EQ(c[5].args, (AndroidArgs{V::String("android.intent.extra.STREAM"), result(3)}));
    EXPECT_EQ(c[6].target, intent);
    EXPECT_EQ(c[6].args, (AndroidArgs{V::String("image/png")}));
    EXPECT_EQ(c[8].target, intent);
    EXPECT_EQ(c[8].args, (AndroidArgs{V::String("android.intent.extra.TEXT"), V::String("beat 42")}));
    EXPECT_EQ(c[10].args, (AndroidArgs{intent, V::String("")})) << "the chooser's title is the empty subject";
    EXPECT_EQ(c[11].target, result(9)) << "started on the current activity";
    EXPECT_EQ(c[11].args, (AndroidArgs{result(10)})) << "with the chooser, not the bare intent";
}

}  // namespace
}  // namespace bs::test
