// The store-picture tool: six sizes per K press (checked in the PNG headers), numbering that
// continues after the files on disk, game time frozen during a set and restored after it, K
// ignored while a set runs, and a folder that cannot be written.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "device/device_test.h"
#include "device/take_screenshot.h"
#include "platform/base/files.h"
#include "platform/drawing/bitmap.h"
#include "platform/input/input_module.h"

namespace bs::test {
namespace {

// Width and height from a PNG file's header (its IHDR chunk); (0, 0) when it is no PNG.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    Result<std::string> bytes = Files::ReadAll(file);
    if (!bytes || bytes->size() < 24 || bytes->compare(1, 3, "PNG") != 0 || bytes->compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto be32 = [&](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>((*bytes)[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

class TakeScreenshotTest : public DeviceTest {
protected:
    TakeScreenshotTest() {
        MakeCamera();
        MakeSquare("Square", {0, 0, 0}, {1, 0.2f, 0.2f, 1}, {2, 2});
        GameObject& o = GameObject::Create("Tool");
        tool = &o.AddComponent<TakeScreenshot>();
        tool->workingFolder = temp.path();
    }
    void PressK() {
        engine->module<InputModule>()->Inject(InputEvent::KeyDown(Key::K));
        Frames(1);
        engine->module<InputModule>()->Inject(InputEvent::KeyUp(Key::K));
    }
    /// Runs frames until the set is done; false when it never ends.
    bool FinishSet() {
        for (int i = 0; i < 30 && tool->takingSet(); ++i) Frames(1);
        return !tool->takingSet();
    }
    std::filesystem::path File(const char* folder, int n) const {
        return temp / (std::string(folder) + std::to_string(n) + ".png");
    }
    TakeScreenshot* tool = nullptr;
};

TEST_F(TakeScreenshotTest, OnePressWritesTheSixListingSizesPortraitAndLandscape) {
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        tool->LandscapeScreenshots = landscape;
        const int n = tool->currentscreenNumber;
        Frames(1);
        PressK();
        ASSERT_TRUE(FinishSet());
        const std::pair<int, int> expected[6] = {{640, 960},   {640, 1096},  {750, 1334},
                                                 {1242, 2208}, {768, 1004},  {2048, 2732}};
        for (int i = 0; i < 6; ++i) {
            const char* folder = TakeScreenshot::kSizes[i].folder;
            SCOPED_TRACE(folder);
            auto [w, h] = expected[i];
            EXPECT_EQ(PngSize(File(folder, n)), landscape ? std::make_pair(h, w) : std::make_pair(w, h));
        }
        // What the camera sees: the red square in the middle on the blue background.
        Result<Bitmap> small = LoadPng(File("listing/3.5/", n));
        ASSERT_TRUE(small);
        Color centre = small->GetPixel(small->width / 2, small->height / 2);
        Color corner = small->GetPixel(2, 2);
        EXPECT_NEAR(centre.r, 1.0f, 0.02f);
        EXPECT_NEAR(centre.g, 0.2f, 0.02f);
        EXPECT_NEAR(corner.b, 0.3f, 0.02f);
        EXPECT_NEAR(corner.r, 0.1f, 0.02f);
    }
    EXPECT_EQ(tool->currentscreenNumber, 2);
}

TEST_F(TakeScreenshotTest, NumberingContinuesAfterTheFilesInTheFirstFolder) {
    std::filesystem::create_directories(temp / "listing/3.5");
    for (int i = 0; i <= 4; ++i) std::ofstream(File("listing/3.5/", i)) << "old";
    Frames(1);
    EXPECT_EQ(tool->currentscreenNumber, 5);
    PressK();
    ASSERT_TRUE(FinishSet());
    for (const auto& s : TakeScreenshot::kSizes) EXPECT_NE(PngSize(File(s.folder, 5)).first, 0) << s.folder;
    PressK();
    ASSERT_TRUE(FinishSet());
    for (const auto& s : TakeScreenshot::kSizes) EXPECT_NE(PngSize(File(s.folder, 6)).first, 0) << s.folder;
    EXPECT_EQ(*Files::ReadAll(File("listing/3.5/", 4)), "old") << "an earlier set was overwritten";
    EXPECT_FALSE(Files::Exists(File("listing/4/", 0)));
}

TEST_F(TakeScreenshotTest, NoFolderIsMadeBeforeTheFirstSet) {
    Frames(5);
    EXPECT_FALSE(Files::Exists(temp / "listing")) << "made at start, though no set was asked for";
    PressK();
    ASSERT_TRUE(FinishSet());
    for (const auto& s : TakeScreenshot::kSizes) EXPECT_TRUE(std::filesystem::is_directory(temp / s.folder)) << s.folder;
}

TEST_F(TakeScreenshotTest, TimeStandsStillDuringASetAndTheScaleInForceComesBack) {
    struct Case {
        const char* what;
        float before;
        float setMeanwhile;  // negative: nothing set during the set
        float after;
    };
    const Case cases[] = {
        {"the earlier scale", 0.5f, -1, 0.5f},
        {"the pause screen opened meanwhile keeps the game frozen", 1, 0, 0},
        {"a scale set meanwhile stays", 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->timeScale = c.before;
        Frames(1);
        PressK();
        ASSERT_TRUE(tool->takingSet());
        EXPECT_EQ(engine->timeScale, 0.0f);
        if (c.setMeanwhile >= 0) Time::setTimeScale(c.setMeanwhile);
        ASSERT_TRUE(FinishSet());
        EXPECT_EQ(engine->timeScale, c.after);
    }
}

TEST_F(TakeScreenshotTest, PressesWhileASetRunsAreIgnoredSoTimeDoesNotStayFrozen) {
    engine->timeScale = 0.5f;
    Frames(1);
    PressK();
    ASSERT_TRUE(tool->takingSet());
    Frames(1);
    PressK();  // the first set is still on its way
    PressK();
    ASSERT_TRUE(FinishSet());
    Frames(10);
    EXPECT_FALSE(tool->takingSet());
    EXPECT_EQ(engine->timeScale, 0.5f);
    EXPECT_EQ(tool->currentscreenNumber, 1);
    EXPECT_FALSE(Files::Exists(File("listing/3.5/", 1)));
}

TEST_F(TakeScreenshotTest, AFolderThatCannotBeWrittenIsReportedAndTheOtherSizesAreStillWritten) {
    std::filesystem::create_directories(temp / "listing");
    std::ofstream(temp / "listing/4") << "a file where the folder goes";
    engine->timeScale = 0.25f;
    ::testing::internal::CaptureStderr();
    Frames(1);
    PressK();
    ASSERT_TRUE(FinishSet());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("TakeScreenshot: cannot write " + File("listing/4/", 0).string() + ": "), std::string::npos)
        << log;
    EXPECT_NE(log.find("a file is in the way"), std::string::npos) << "the reason: " << log;
    EXPECT_NE(log.find("set 0: only 5 of 6 pictures written"), std::string::npos) << log;
    for (const auto& s : TakeScreenshot::kSizes) {
        if (std::string(s.folder) == "listing/4/") continue;
        EXPECT_EQ(PngSize(File(s.folder, 0)), std::make_pair(s.width, s.height)) << s.folder;
    }
    EXPECT_EQ(engine->timeScale, 0.25f);
    EXPECT_EQ(tool->currentscreenNumber, 1);
}

TEST_F(TakeScreenshotTest, ASetWithNoPictureWrittenSaysSoWithTheFullPaths) {
    std::ofstream(temp / "listing") << "a file where every folder goes";
    tool->workingFolder = std::filesystem::relative(temp.path());
    ::testing::internal::CaptureStderr();
    Frames(1);
    PressK();
    ASSERT_TRUE(FinishSet());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("set 0: no picture written"), std::string::npos) << log;
    EXPECT_NE(log.find("cannot write " + File("listing/3.5/", 0).string()), std::string::npos)
        << "the full path: " << log;
}

TEST_F(TakeScreenshotTest, ASetCutShortByItsObjectSwitchingOffStillRestoresTheTimeScale) {
    engine->timeScale = 0.75f;
    Frames(1);
    PressK();
    Frames(1);
    ASSERT_TRUE(tool->takingSet());
    tool->gameObject().SetActive(false);
    EXPECT_EQ(engine->timeScale, 0.75f);
}

}  // namespace
}  // namespace bs::test
