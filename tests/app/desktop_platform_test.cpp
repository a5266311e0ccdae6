// The desktop build's choices, as it hands them to the start-up: which backends, which folders,
// and what --headless, --data-dir and --physics-threads change of them.
#include <gtest/gtest.h>

#include "app/desktop/desktop_platform.h"
#include "app/startup.h"
#include "platform/android/recording_android_bridge.h"
#include "platform/base/files.h"
#include "platform/curl/curl_transport.h"
#include "platform/desktop_host/drawn_host_presenter.h"
#include "platform/device/native_dialogs.h"
#include "platform/drawing/drawing.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/engine.h"
#include "platform/sdl/program_folder.h"
#include "platform/store/storage.h"
#include "platform/temp_folder.h"

namespace bs::test {
namespace {

TEST(DesktopPlatformTest, AWindowWithItsBackendsAndTheUsersDataFolder) {
    Engine engine;
    const Platform p = DesktopPlatform(RunOverrides{});
    EXPECT_FALSE(p.headless);
    EXPECT_EQ(p.programFolder, ProgramFolder());
    EXPECT_FALSE(p.programFolder.empty());
    EXPECT_EQ(p.dataFolder, Files::DefaultDataFolder());
    EXPECT_NE(dynamic_cast<DrawnHostPresenter*>(p.hostPresenter().get()), nullptr);
    EXPECT_NE(dynamic_cast<CurlTransport*>(p.httpTransport().get()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingAndroidBridge*>(p.androidBridge().get()), nullptr);
    EXPECT_TRUE(p.audio.openDevice);
    EXPECT_FALSE(p.audio.openAfterFirstFrame);
    EXPECT_EQ(p.audio.driver, "") << "SDL's own sound device";
    EXPECT_EQ(p.stepThreads, 0) << "the build's";
    EXPECT_EQ(p.sceneReads, SceneReads::onThread);
    EXPECT_EQ(p.startChecks, StartChecks::BeforeFirstFrame);
}

TEST(DesktopPlatformTest, TheCommandLineMakesItHeadlessWithItsFolderAndThreads) {
    TempFolder tmp;
    RunOverrides run;
    run.headless = true;
    run.dataDir = (tmp.path() / "data").string();
    run.physicsThreads = 4;
    const Platform p = DesktopPlatform(run);
    EXPECT_TRUE(p.headless);
    EXPECT_EQ(p.dataFolder, tmp.path() / "data");
    EXPECT_EQ(p.audio.driver, "dummy") << "a headless run never touches a sound card";
    EXPECT_EQ(p.stepThreads, 4);

    // The start-up gives the engine these: the store in the data folder, the renderer headless,
    // the ball stepper's threads.
    run.sceneFile = (std::filesystem::path(BRICKSHOT_SOURCE_DIR) / "assets/scenes/splash.json").string();
    std::unique_ptr<Engine> engine = StartRun(run, p);
    engine->storage().SetInt("KEPT", 1);
    EXPECT_TRUE(engine->storage().Flush(std::chrono::seconds(5)));
    EXPECT_TRUE(Files::Exists(tmp.path() / "data" / "store.sqlite3"));
    EXPECT_EQ(engine->run().dataFolder, tmp.path() / "data");
    ASSERT_TRUE(engine->module<Renderer>());
    EXPECT_TRUE(engine->module<Renderer>()->headless());
    EXPECT_EQ(engine->module<Physics2D>()->stepThreads(), 4);
    EXPECT_EQ(engine->stepBudgetSeconds, 0.0) << "headless runs take every step a frame asks for";

    // A second program on the folder reads the stored language without taking the store.
    engine->storage().SetString("LANGUAGE", "zh");
    EXPECT_TRUE(engine->storage().Flush(std::chrono::seconds(5)));
    EXPECT_EQ(ReadStoredString(tmp.path() / "data", "LANGUAGE"), "zh");
    EXPECT_EQ(ReadStoredString(tmp.path() / "data", "KEPT"), "") << "an integer is no string";
    EXPECT_EQ(ReadStoredString(tmp.path() / "data", "NOTHING"), "");
    EXPECT_EQ(ReadStoredString(tmp.path() / "elsewhere", "LANGUAGE"), "");
    // Headless, nothing is shown and nothing waits for a player.
    std::unique_ptr<NativeDialogs> dialogs = p.dialogs();
    EXPECT_FALSE(dialogs->Alert("Brickshot is already open", "..."));
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].first, "Brickshot is already open");
}

}  // namespace
}  // namespace bs::test
