// The dialog adapters over the headless dialog package: what they pass, which callback a
// button calls, the last listener of a kind replacing the earlier ones, store links recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay.h"
#include "device/device_test.h"
#include "device/rate_manager.h"
#include "device/tavrin_native_popup.h"
#include "device/tavrin_native_rate_popup.h"
#include "platform/device/native_dialogs.h"

namespace bs::test {
namespace {

using Choice = RateDialog::Choice;

class DialogsTest : public DeviceTest {
protected:
    NativeDialogs& dialogs() { return *NativeDialogs::instance(); }
    std::vector<std::string> called;
    std::function<void()> Note(std::string what) {
        return [this, what] { called.push_back(what); };
    }
};

TEST_F(DialogsTest, MessagePopupShowsOnlyWhenAskedAndItsButtonsCallTheirOwnCallbacks) {
    TavrinNativePopup popup("提示", "要分享吗？");
    popup.AddAction("好", Note("yes"));
    popup.AddAction("不", Note("no"));
    EXPECT_TRUE(dialogs().pendingMessages.empty()) << "shown before Show()";
    popup.Show();
    ASSERT_EQ(dialogs().pendingMessages.size(), 1u);
    EXPECT_EQ(dialogs().pendingMessages[0]->title, "提示");
    EXPECT_EQ(dialogs().pendingMessages[0]->message, "要分享吗？");
    ASSERT_EQ(dialogs().pendingMessages[0]->actions().size(), 2u);
    EXPECT_EQ(dialogs().pendingMessages[0]->actions()[1].title, "不");
    Frames(3);  // nothing answers it meanwhile, and the frames go on
    EXPECT_TRUE(called.empty());
    EXPECT_TRUE(dialogs().AnswerMessage(1));
    EXPECT_EQ(called, (std::vector<std::string>{"no"}));
    EXPECT_FALSE(dialogs().AnswerMessage(0)) << "answered twice";
}

TEST_F(DialogsTest, MessagePopupKeepsOnlyTheLastDismissListener) {
    TavrinNativePopup popup("t", "m");
    popup.AddDismissListener(Note("first"));
    popup.AddDismissListener(Note("second"));
    popup.Show();
    EXPECT_TRUE(dialogs().DismissMessage());
    EXPECT_EQ(called, (std::vector<std::string>{"second"}));
}

TEST_F(DialogsTest, RatePopupIsShownAtOnceAndEachChoiceCallsOnlyTheLastListenerOfItsKind) {
    struct Case {
        Choice choice;
        std::string expected;
    };
    for (const Case& c : {Case{Choice::rate, "rate2"}, Case{Choice::decline, "decline2"},
                          Case{Choice::remind, "remind2"}, Case{Choice::dismiss, "dismiss2"}}) {
        SCOPED_TRACE(c.expected);
        called.clear();
        TavrinNativeRatePopup popup("喜欢吗？", "给我们评个分吧", "去评分", "不了", "以后再说");
        ASSERT_EQ(dialogs().pendingRates.size(), 1u) << "the rate dialog shows as it is made";
        EXPECT_EQ(dialogs().pendingRates[0]->rateLabel, "去评分");
        EXPECT_EQ(dialogs().pendingRates[0]->declineLabel, "不了");
        EXPECT_EQ(dialogs().pendingRates[0]->laterLabel, "以后再说");
        popup.AddRateUsListener(Note("rate1"));
        popup.AddRateUsListener(Note("rate2"));
        popup.AddDeclineListener(Note("decline1"));
        popup.AddDeclineListener(Note("decline2"));
        popup.AddRemindListener(Note("remind1"));
        popup.AddRemindListener(Note("remind2"));
        popup.AddDismissListener(Note("dismiss1"));
        popup.AddDismissListener(Note("dismiss2"));
        EXPECT_TRUE(dialogs().AnswerRate(c.choice));
        EXPECT_EQ(called, (std::vector<std::string>{c.expected}));
    }
}

TEST_F(DialogsTest, RatingOpensTheStoreLinkWhichHeadlessIsOnlyRecorded) {
    TavrinNativeRatePopup popup("t", "m", "rate", "no", "later");
    popup.SetAppleId("123456");
    popup.SetAndroidAppUrl("https://127.0.0.1/app?id=brickshot");
    popup.Show();  // shown again: two entries now, both with the link
    ASSERT_EQ(dialogs().pendingRates.size(), 2u);
    EXPECT_TRUE(dialogs().AnswerRate(Choice::decline));
    EXPECT_TRUE(dialogs().openedUrls.empty()) << "only the rate button opens the store";
    EXPECT_TRUE(dialogs().AnswerRate(Choice::rate));
    EXPECT_EQ(dialogs().openedUrls, (std::vector<std::string>{"https://127.0.0.1/app?id=brickshot"}));
}

TEST_F(DialogsTest, TheBotClosesDialogsThatWaitForAnAnswer) {
    engine->AddModule(std::make_unique<Autoplay>(AutoplaySettings{}));
    TavrinNativePopup popup("t", "m");
    popup.AddAction("ok", Note("ok"));
    popup.AddDismissListener(Note("dismissed"));
    popup.Show();
    TavrinNativeRatePopup rate("t", "m", "rate", "no", "later");
    rate.AddDismissListener(Note("rate dismissed"));
    Frames(1);
    EXPECT_EQ(called, (std::vector<std::string>{"dismissed", "rate dismissed"}));
    EXPECT_TRUE(dialogs().pendingMessages.empty());
    EXPECT_TRUE(dialogs().pendingRates.empty());
}

TEST_F(DialogsTest, RateGameDoesNothing) {
    GameObject& o = GameObject::Create("Device");
    auto& rate = o.AddComponent<RateManager>();
    EXPECT_EQ(RateManager::instance(), &rate);
    rate.rateGame();
    Frames(2);
    EXPECT_TRUE(dialogs().pendingRates.empty());
    EXPECT_TRUE(dialogs().pendingMessages.empty());
    EXPECT_TRUE(dialogs().openedUrls.empty());
}

}  // namespace
}  // namespace bs::test
