// The device services in the real game scene: the game-over screen's share button saves what
// the screen shows and says where, and K takes the store pictures of the game being played.
#include <gtest/gtest.h>

#include "device/native_share.h"
#include "device/share_manager.h"
#include "device/take_screenshot.h"
#include "game/game_scene_test.h"
#include "platform/android/recording_android_bridge.h"
#include "platform/base/files.h"
#include "platform/device/clipboard.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/drawing.h"
#include "platform/i18n/strings.h"
#include "platform/host/simulated_host.h"
#include "platform/input/input_module.h"
#include "platform/temp_folder.h"
#include "screens/gui_manager.h"

namespace bs::test {
namespace {

class GameDeviceTest : public GameSceneTest {
protected:
    GameDeviceTest() { engine->run().dataFolder = temp / "data"; }
    TempFolder temp;
};

TEST_F(GameDeviceTest, TheGameOverShareButtonSavesThatScreenAndSaysWhereItIs) {
    StartGame();
    GUIManager::instance()->ShowGameOverGUI();
    Frames(60);
    ASSERT_TRUE(Shown("GameOver"));
    ASSERT_NE(ShareManager::instance(), nullptr);
    EXPECT_NE(Strings::Text(ShareManager::instance()->shareMessage).find("挑战"), std::string::npos) << "the text invites a friend";

    Tap("Canvas/GameOver/Panel/ShareButton");
    const Bitmap drawn = Renderer::instance()->ReadPixels();
    Frames(2);
    Result<Bitmap> saved = LoadPng(NativeShare::getPath());
    ASSERT_TRUE(saved) << NativeShare::getPath();
    ASSERT_EQ(saved->width, drawn.width);
    ASSERT_EQ(saved->height, drawn.height);
    size_t differing = 0;
    for (size_t i = 0; i < drawn.rgba.size(); i += 4)
        if (saved->rgba[i] != drawn.rgba[i] || saved->rgba[i + 1] != drawn.rgba[i + 1] ||
            saved->rgba[i + 2] != drawn.rgba[i + 2])
            ++differing;
    EXPECT_EQ(differing, 0u) << "the saved picture is not the frame the button was tapped in";

    auto* bridge = engine->module<RecordingAndroidBridge>();
    ASSERT_NE(bridge, nullptr);
    ASSERT_EQ(bridge->calls().size(), 12u);
    const std::string message = Strings::Text(ShareManager::instance()->shareMessage);
    EXPECT_EQ(bridge->calls()[8].args.at(1), AndroidValue::String(message));
    EXPECT_EQ(Clipboard::instance()->GetText(), message + "\n" + NativeShare::getPath());
    // The host's toast, as the screens' own toasts are shown.
    const std::vector<HostToastView> toasts = SimulatedHost::instance()->toasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_NE(toasts[0].text.find(NativeShare::getPath()), std::string::npos);
    EXPECT_TRUE(Shown("GameOver")) << "sharing leaves the screen as it was";
}

TEST_F(GameDeviceTest, KeyKInTheGameWritesTheSixPicturesAndPlayGoesOn) {
    StartGame();
    auto* tool = At("Device").GetComponent<TakeScreenshot>();
    ASSERT_NE(tool, nullptr);
    tool->workingFolder = temp.path();
    tool->CreateAllDirectories();
    const float before = engine->timeScale;
    engine->module<InputModule>()->Inject(InputEvent::KeyDown(Key::K));
    Frames(1);
    engine->module<InputModule>()->Inject(InputEvent::KeyUp(Key::K));
    EXPECT_EQ(engine->timeScale, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return !tool->takingSet(); }, 30));
    EXPECT_EQ(engine->timeScale, before);
    for (const auto& s : TakeScreenshot::kSizes) {
        Result<Bitmap> picture = LoadPng(temp / (std::string(s.folder) + "0.png"));
        ASSERT_TRUE(picture) << s.folder;
        EXPECT_EQ(picture->width, s.width);
        EXPECT_EQ(picture->height, s.height);
    }

    // In English the same set goes to a folder of its own, numbered from 0 again.
    Strings::instance()->SetLanguage("en");
    engine->module<InputModule>()->Inject(InputEvent::KeyDown(Key::K));
    Frames(1);
    engine->module<InputModule>()->Inject(InputEvent::KeyUp(Key::K));
    ASSERT_TRUE(RunUntil([&] { return !tool->takingSet(); }, 30));
    EXPECT_TRUE(LoadPng(temp / "listing/en/3.5/0.png"));
    EXPECT_TRUE(LoadPng(temp / "listing/en/ipadPRO/0.png"));
    EXPECT_FALSE(std::filesystem::exists(temp / "listing/3.5/1.png"));
}

}  // namespace
}  // namespace bs::test
