// The carousel: the strip follows a drag, glides with a decaying speed, stops at both ends,
// and settles with the nearest item centred and enlarged; a hidden shop keeps its strip still.
#include "shop_scene_test.h"

#include <cmath>

#include "../platform/temp_folder.h"
#include "shop/shop_gui.h"

namespace bs::test {
namespace {

constexpr float kTolerance = 1e-4f;
// Five items 0.2 wide with a gap of 1.0.
constexpr float kSpacing = 1.2f;

class CarouselTest : public ShopSceneTest {
protected:
    void Open() {
        Load();
        shop().Activate();
        Frames(1);
    }
    /// Runs until the strip has settled and the snap has all but finished.
    void Settle() { Frames(120); }
    float ScaleX(const std::string& name) { return Item(name).transform().localScale().x; }
};

TEST(GlideDecay, LosesThreePerFrameAndStopsBelowFive) {
    struct Case {
        float start;
        std::vector<float> next;
    };
    const Case cases[] = {
        {8, {5, 0}},
        // 4.5 rounds to 4 (halves to even), below 5.
        {7.5f, {0}},
        {10.5f, {7.5f, 0}},
        // 5.5 rounds to 6 and glides on.
        {8.5f, {5.5f, 0}},
        // Either side of the half below 5: 4.4 rounds to 4 and stops, 4.6 to 5 and glides on.
        {7.4f, {0}},
        {7.6f, {4.6f, 0}},
        {-8, {-5, 0}},
        {-7.5f, {0}},
        {-7.4f, {0}},
        {-7.6f, {-4.6f, 0}},
        {0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        float power = c.start;
        for (float expected : c.next) {
            power = ScrollHandler::DecayedScrollPower(power, 3, 5);
            EXPECT_FLOAT_EQ(power, expected);
        }
    }
}

TEST_F(CarouselTest, StartsWithTheItemsInARowAndTheFirstCentred) {
    Open();
    for (size_t i = 0; i < shop().shopItems.size(); ++i) {
        const std::string& name = shop().shopItems[i]->gameObject().name;
        EXPECT_NEAR(OffCentre(name), kSpacing * static_cast<float>(i), kTolerance) << name;
    }
    EXPECT_NEAR(shop().centerScreen.x, 20, kTolerance);
    EXPECT_NEAR(ScaleX("Plain"), 3, kTolerance);
    EXPECT_NEAR(ScaleX("StarBig"), 1, kTolerance);
}

TEST_F(CarouselTest, ItemsOfTheirOwnWidthsStandAGapApartEdgeToEdge) {
    TempFolder folder;
    // StarBig's picture is 0.6 wide, Moon's object is scaled to half of its 0.2.
    LoadResized(folder.path(), {{"StarBig", {0.6f, 1}}, {"Moon", {0.2f, 0.5f}}});
    const std::pair<const char*, float> expected[] = {
        {"Plain", 0}, {"StarBig", 0.1f + 0.3f + 1}, {"Star", 1.4f + 0.3f + 0.1f + 1},
        {"Moon", 2.8f + 0.1f + 0.05f + 1}, {"Sun", 3.95f + 0.05f + 0.1f + 1}};
    for (const auto& [name, x] : expected) EXPECT_NEAR(OffCentre(name), x, kTolerance) << name;
}

TEST_F(CarouselTest, TheStripFollowsTheDragAFiftiethOfAUnitPerPixel) {
    Open();
    float before = StripX();
    Press(400);
    EXPECT_NEAR(StripX(), before, kTolerance);
    for (int i = 1; i <= 5; ++i) {
        MoveTo(400 - 10.0f * static_cast<float>(i));
        EXPECT_NEAR(StripX(), before - 0.2f * static_cast<float>(i), kTolerance);
    }
}

TEST_F(CarouselTest, ReleasedItGlidesWithTheDecayingSpeedThenSettlesOnTheNearest) {
    Open();
    float before = StripX();
    // Four frames of 20 px carry it 1.6 units; the glide adds 17 + 14 + 11 + 8 + 5 px.
    Drag(400, -20, 4);
    Frames(6);
    EXPECT_FLOAT_EQ(scroll().scrollPower, 0);
    EXPECT_NEAR(StripX(), before - (80.0f + 55.0f) / 50.0f, kTolerance);
    Settle();
    EXPECT_EQ(shop().selectedItem.get(), &Item("Star"));
    EXPECT_NEAR(OffCentre("Star"), 0, 1e-3f);
    EXPECT_NEAR(ScaleX("Star"), 3, kTolerance);
    EXPECT_NEAR(ScaleX("Plain"), 1, kTolerance);
}

TEST_F(CarouselTest, TheSnapCoversASixthOfTheWayPerFrameAtSixtyFramesPerSecond) {
    Open();
    // Held still before the release: no glide.
    Press(400);
    MoveTo(380);
    MoveTo(380);
    float offset = OffCentre("Plain");
    ASSERT_GT(std::abs(offset), 0.3f);
    Release(380);
    // The release frame already pulls once.
    EXPECT_NEAR(OffCentre("Plain"), offset * 5 / 6, kTolerance);
    Frames(1);
    EXPECT_NEAR(OffCentre("Plain"), offset * 25 / 36, kTolerance);
}

TEST_F(CarouselTest, AGlidePastEitherEndStopsAtOnceAndPullsTheEndItemBack) {
    struct Case {
        const char* name;
        float perFrame;
        const char* endItem;
    };
    const Case cases[] = {
        {"before the first", 30, "Plain"},
        {"beyond the last", -60, "Sun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewEngine();
        Open();
        Drag(270, c.perFrame, 6);
        EXPECT_FLOAT_EQ(scroll().scrollPower, 0);
        float stopped = StripX();
        Settle();
        // The end item is pulled to the centre by moving the items, not the strip.
        EXPECT_NEAR(StripX(), stopped, kTolerance);
        EXPECT_EQ(shop().selectedItem->gameObject().name, c.endItem);
        EXPECT_NEAR(OffCentre(c.endItem), 0, 1e-3f);
        EXPECT_NEAR(ScaleX(c.endItem), 3, kTolerance);
    }
}

TEST_F(CarouselTest, OfTwoItemsEquallyFarFromTheCentreTheEarlierIsNearest) {
    Open();
    shop().Deactivate();
    for (const Ref<ShopItem>& item : shop().shopItems) item->transform().setPosition({40, 0, 0});
    // Exact halves on both sides of the centre at x 20.
    Item("Star").transform().setPosition({20.5f, 0, 0});
    Item("StarBig").transform().setPosition({19.5f, 0, 0});
    EXPECT_EQ(shop().getNearestItem(), &Item("StarBig"));
    Item("Star").transform().setPosition({19.5f, 0, 0});
    Item("StarBig").transform().setPosition({20.5f, 0, 0});
    EXPECT_EQ(shop().getNearestItem(), &Item("StarBig"));
}

TEST_F(CarouselTest, APressShrinksTheSelectedItemUntilTheStripSettlesAgain) {
    Open();
    ASSERT_NEAR(ScaleX("Plain"), 3, kTolerance);
    // A press on the overlay's buttons counts the same.
    Press(270, 200);
    EXPECT_NEAR(ScaleX("Plain"), 1, kTolerance);
    EXPECT_NEAR(Item("Plain").transform().localScale().y, 1, kTolerance);
    Frames(10);
    EXPECT_NEAR(ScaleX("Plain"), 1, kTolerance);
    Release(270, 200);
    EXPECT_NEAR(ScaleX("Plain"), 3, kTolerance);
    // Settled again, it is not enlarged a second time.
    Frames(5);
    EXPECT_NEAR(ScaleX("Plain"), 3, kTolerance);
}

TEST_F(CarouselTest, ANewPressDoesNotMoveTheStripByTheLastDrag) {
    Open();
    Drag(400, -20, 4);
    Settle();
    ASSERT_NE(scroll().positionVariation, 0);
    float settled = StripX();
    Press(100);
    EXPECT_NEAR(StripX(), settled, kTolerance);
    MoveTo(100);
    EXPECT_NEAR(StripX(), settled, kTolerance);
}

TEST_F(CarouselTest, ClosedInMidGlideTheStripStaysWhereItWasAndReopensCentred) {
    Open();
    // A flick towards the middle of the strip, the shop closed in the frame after the release.
    Drag(400, -20, 2);
    ASSERT_NE(scroll().scrollPower, 0);
    ShopGUI::instance()->OnBackButtonClick();
    float closed = StripX();
    Frames(60);
    EXPECT_NEAR(StripX(), closed, kTolerance);
    // Drags during play leave it alone too.
    Drag(300, 25, 6);
    Frames(60);
    EXPECT_NEAR(StripX(), closed, kTolerance);
    shop().Activate();
    Settle();
    EXPECT_NEAR(OffCentre(shop().selectedItem->gameObject().name), 0, 1e-3f);
}

}  // namespace
}  // namespace bs::test
