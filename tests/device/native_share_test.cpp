// Sharing a screenshot: the picture is the frame drawn when share() was called, at the full
// screen size, saved where getPath() says; the share request goes through the bridge; on the
// desktop the clipboard and a toast take over; a picture that cannot be saved is never shared.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/fake_host.h"
#include "device/device_test.h"
#include "device/native_share.h"
#include "device/share_manager.h"
#include "platform/android/recording_android_bridge.h"
#include "platform/base/files.h"
#include "platform/device/clipboard.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/drawing.h"
#include "platform/host/host_sdk.h"
#include "platform/host/simulated_host.h"
#include "platform/i18n/strings.h"

namespace bs::test {

/// Moves a sprite and presses share in the same Update, once, when armed.
class ShareInUpdate : public Component {
    BS_COMPONENT(ShareInUpdate, Component)
public:
    bool armed = false;
    Ref<GameObject> moved;
    Vector3 to;
    void Update() override {
        if (!armed) return;
        armed = false;
        moved->transform.setPosition(to);
        ShareManager::instance()->share();
    }
};
BS_REGISTER_COMPONENT(ShareInUpdate)

namespace {

bool SameRgb(const Bitmap& a, const Bitmap& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) return false;
    return true;
}

class NativeShareTest : public DeviceTest {
protected:
    NativeShareTest() {
        MakeCamera();
        square = &MakeSquare("Square", {-2, 0, 0}, {1, 0.2f, 0.2f, 1}, {2, 2}).gameObject();
        GameObject& device = GameObject::Create("Device");
        manager = &device.AddComponent<ShareManager>();
        manager->shareMessage = "我打出了 42 分，来挑战我吧！";
        trigger = &device.AddComponent<ShareInUpdate>();
        trigger->moved = square;
        NativeShare::screenshotTex = {};
    }
    GameObject* square = nullptr;
    ShareManager* manager = nullptr;
    ShareInUpdate* trigger = nullptr;
};

TEST_F(NativeShareTest, ThePictureIsTheFrameDrawnWhenShareWasCalledAtFullSize) {
    Frames(2);
    const Bitmap before = Renderer::instance()->ReadPixels();

    trigger->to = {2, 1, 0};
    trigger->armed = true;
    Frames(1);
    const Bitmap drawn = Renderer::instance()->ReadPixels();
    ASSERT_FALSE(SameRgb(before, drawn)) << "the square moved in the frame of the share";
    EXPECT_EQ(NativeShare::screenshotTex.width, 540);
    EXPECT_EQ(NativeShare::screenshotTex.height, 960);
    EXPECT_TRUE(SameRgb(NativeShare::screenshotTex, drawn)) << "not the frame in which share() was called";

    square->transform.setPosition({0, -3, 0});
    Frames(2);
    Result<Bitmap> saved = LoadPng(NativeShare::getPath());
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_TRUE(SameRgb(*saved, drawn)) << "the file holds another picture than the drawn frame";
    EXPECT_EQ(NativeShare::getPath(), (temp / "data" / "stackScreenshot.png").string());
    EXPECT_EQ(manager->routineCount(), 0);
}

TEST_F(NativeShareTest, TheShareRequestCarriesTextAndPictureWithAnEmptyChooserTitle) {
    Frames(1);
    manager->share();
    Frames(1);
    const auto& calls = bridge().calls();
    ASSERT_EQ(calls.size(), 12u);
    EXPECT_EQ(calls[3].name, "parse");
    EXPECT_EQ(calls[3].args, (AndroidArgs{AndroidValue::String("file://" + NativeShare::getPath())}));
    EXPECT_EQ(calls[8].args.at(1), AndroidValue::String(manager->shareMessage));
    EXPECT_EQ(calls[10].name, "createChooser");
    EXPECT_EQ(calls[10].args.at(1), AndroidValue::String("")) << "the chooser's title";

    // No Android runtime: the desktop form puts text and path on the clipboard and says where.
    EXPECT_EQ(Clipboard::instance()->GetText(), manager->shareMessage + "\n" + NativeShare::getPath());
    const HostCounters& shown = SimulatedHost::instance()->counters();
    ASSERT_EQ(shown.toastsShown, 1);
    EXPECT_NE(shown.recentToasts.back().find(NativeShare::getPath()), std::string::npos);
}

TEST_F(NativeShareTest, APictureThatCannotBeSavedIsGivenUpWithAnErrorAndNothingIsShared) {
    // The data folder lies under a plain file, so nothing can be written there.
    { std::ofstream(temp / "not-a-folder") << "x"; }
    engine->run().dataFolder = temp / "not-a-folder" / "data";
    Frames(1);
    ::testing::internal::CaptureStderr();
    manager->share();
    Frames(manager->readBackFrameLimit + 5);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(manager->routineCount(), 0) << "the share still waits for a picture that cannot appear";
    EXPECT_NE(log.find("[error] NativeShare: cannot write the screenshot " + NativeShare::getPath()), std::string::npos)
        << log;
    EXPECT_TRUE(bridge().calls().empty());
    EXPECT_EQ(SimulatedHost::instance()->counters().toastsShown, 0);
}

TEST_F(NativeShareTest, APictureThatNeverReadsBackIsGivenUpAfterItsFrameLimit) {
    Frames(1);
    ::testing::internal::CaptureStderr();
    manager->StartRoutine(NativeShare::ShareScreenshotWithText("x", 30, [] { return false; }));
    Frames(30 + 5);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(manager->routineCount(), 0) << "the share still waits for a picture that never reads back";
    EXPECT_NE(log.find("still does not read back as an image after 30 frames; not shared"), std::string::npos) << log;
    EXPECT_TRUE(bridge().calls().empty());
}

/// A system clipboard that refuses every text, as one held by another program may.
class RefusingClipboard : public Clipboard {
public:
    bool SetText(const std::string&) override { return false; }
    std::string GetText() const override { return {}; }
};

// The desktop's share says only what happened, in either language: the picture's place always,
// the copied text only when the clipboard took it.
TEST(NativeShareToast, SaysTheTextWasCopiedOnlyWhenTheClipboardTookIt) {
    const std::pair<const char*, const char*> languages[] = {{"zh", "剪贴板"}, {"en", "clipboard"}};
    for (auto [language, clipboardWord] : languages)
        for (bool refuses : {false, true}) {
            SCOPED_TRACE(std::string(language) + (refuses ? " refused" : " taken"));
            Log::SetMinimumLevel(LogLevel::error);
            Engine engine;
            auto fake = std::make_unique<FakeHost>();
            FakeHost& host = *fake;
            engine.AddModule(std::move(fake));
            std::unique_ptr<Strings> strings = Strings::Load(std::filesystem::path(BRICKSHOT_SOURCE_DIR) / "assets/strings");
            strings->SetLanguage(language);
            engine.AddModule(std::move(strings));
            if (refuses) engine.AddModule(std::make_unique<RefusingClipboard>());
            else engine.AddModule(Clipboard::CreateHeadless());
            NativeShare::Share("来挑战我吧", "/data/stackScreenshot.png", "", "");
            Log::SetMinimumLevel(LogLevel::info);
            ASSERT_EQ(host.toasts.size(), 1u);
            EXPECT_NE(host.toasts[0].find("/data/stackScreenshot.png"), std::string::npos) << host.toasts[0];
            EXPECT_EQ(host.toasts[0].find(clipboardWord) != std::string::npos, !refuses) << host.toasts[0];
        }
}

// The share's toast names a file path, far wider than the screen: it is broken into lines and
// its box stays on screen; a short toast keeps one line.
TEST_F(DeviceTest, ALongToastIsBrokenIntoLinesThatStayOnScreen) {
    auto toastBox = [this](const std::string& text) {
        HostSdk::instance()->ShowToast(text);
        Frames(1);
        const Bitmap frame = Renderer::instance()->ReadPixels();
        Rect box{static_cast<float>(frame.width), static_cast<float>(frame.height), 0, 0};
        int right = -1, bottom = -1;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (const uint8_t* p = frame.PixelBytes(x, y); p[0] > 8 || p[1] > 8 || p[2] > 8) {
                    box.x = std::min(box.x, static_cast<float>(x));
                    box.y = std::min(box.y, static_cast<float>(y));
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        box.width = static_cast<float>(right) - box.x + 1;
        box.height = static_cast<float>(bottom) - box.y + 1;
        Frames(240);  // gone before the next one
        return box;
    };
    const Rect shortBox = toastBox("观看完整视频才能获取奖励哦！");
    const Rect longBox = toastBox("截图已保存到 /home/player/.local/share/brickshot/a/rather/long/folder/stackScreenshot.png，"
                                  "分享文字已复制到剪贴板");
    EXPECT_FLOAT_EQ(shortBox.height, 56);
    EXPECT_GT(longBox.height, 2 * 56.0f) << "three lines or more";
    EXPECT_GE(longBox.x, 20);
    EXPECT_LE(longBox.x + longBox.width, 540 - 20);
}

}  // namespace
}  // namespace bs::test
