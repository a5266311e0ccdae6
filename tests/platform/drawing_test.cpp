// Drawing through the headless renderer: camera conversions, sprite bounds, the pixels of
// sprites and world text, draw order, several cameras, off-screen renders, the window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/drawing/drawing.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/scene.h"
#include "scoped_env.h"
#include "temp_folder.h"

namespace bs::test {
namespace {

constexpr float kTol = 1e-3f;
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

BuildSettings DrawingSettings() {
    BuildSettings s;
    s.layers = {"Default", "Ball", "Brick"};
    return s;
}

/// An engine with a headless renderer over the fixture sprites (tests/fixtures/sprites).
class DrawingTest : public ::testing::Test {
protected:
    explicit DrawingTest(RendererOptions options = {}) : previousRoot_(Assets::Root()) {
        Log::SetMinimumLevel(LogLevel::error);
        Assets::SetRoot(std::string(BRICKSHOT_TEST_DIR) + "/fixtures");
        engine_ = std::make_unique<Engine>(DrawingSettings());
        engine_->AddModule(Renderer::CreateHeadless(options));
        renderer = engine_->module<Renderer>();
    }
    ~DrawingTest() override {
        engine_.reset();
        Assets::SetRoot(previousRoot_);
        Log::SetMinimumLevel(LogLevel::info);
    }

    void Frame() { engine_->Frame(1.0 / 60.0); }

    Camera& MakeCamera(const char* name, Vector3 position, Color background = kBlack, float orthographicSize = 5) {
        GameObject& o = GameObject::Create(name);
        o.transform.setPosition(position);
        auto& c = o.AddComponent<Camera>();
        c.backgroundColor = background;
        c.orthographicSize = orthographicSize;
        return c;
    }
    SpriteRenderer& MakeSprite(const char* name, const std::string& sprite, Vector3 position, Color color = {1, 1, 1, 1},
                               Vector2 size = {1, 1}) {
        GameObject& o = GameObject::Create(name);
        o.transform.setPosition(position);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.sprite = sprite;
        s.color = color;
        s.size = size;
        return s;
    }
    /// The pixel under a point of the logical screen given with origin bottom-left.
    static Color At(const Bitmap& image, Vector2 screen) {
        return image.GetPixel(static_cast<int>(std::floor(screen.x)),
                              static_cast<int>(std::floor(static_cast<float>(image.height) - screen.y)));
    }
    static bool Near(Color a, Color b, float tol = 2.5f / 255.0f) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    /// Pixels inside [x0, x1) × [y0, y1) (top-left origin) that differ from `background`.
    static int CountOther(const Bitmap& image, Color background, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Near(image.GetPixel(x, y), background, 0.05f)) ++n;
        return n;
    }

    Renderer* renderer = nullptr;

private:
    std::filesystem::path previousRoot_;
    std::unique_ptr<Engine> engine_;
};

::testing::AssertionResult ColorIs(const Color& actual, const Color& expected, float tol = 2.5f / 255.0f) {
    if (std::abs(actual.r - expected.r) <= tol && std::abs(actual.g - expected.g) <= tol &&
        std::abs(actual.b - expected.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << actual.r * 255 << ", " << actual.g * 255 << ", "
                                         << actual.b * 255 << ") instead of (" << expected.r * 255 << ", "
                                         << expected.g * 255 << ", " << expected.b * 255 << ")";
}

// ---- cameras -------------------------------------------------------------------------------

struct ConversionCase {
    const char* label;
    Vector3 cameraPosition;
    float orthographicSize;
    Rect viewport;
    Vector3 world;
    Vector3 screen;  // logical pixels, origin bottom-left
};

// 540 × 960 with orthographic size 5: 96 pixels per unit, 2.8125 units either side.
const ConversionCase kConversions[] = {
    {"centre", {0, 0, -10}, 5, {0, 0, 1, 1}, {0, 0, 0}, {270, 480, 10}},
    {"top-right corner", {0, 0, -10}, 5, {0, 0, 1, 1}, {2.8125f, 5, 0}, {540, 960, 10}},
    {"bottom-left corner", {0, 0, -10}, 5, {0, 0, 1, 1}, {-2.8125f, -5, 0}, {0, 0, 10}},
    {"moved camera", {1, 2, -10}, 5, {0, 0, 1, 1}, {1.5f, 1, 2}, {318, 384, 12}},
    {"smaller size zooms in", {0, 0, 0}, 2.5f, {0, 0, 1, 1}, {1, 1, 0}, {462, 672, 0}},
    {"upper-right viewport centre", {0, 0, -10}, 5, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0}, {405, 720, 10}},
    {"upper-right viewport point", {0, 0, -10}, 5, {0.5f, 0.5f, 0.5f, 0.5f}, {1, -1, 0}, {453, 672, 10}},
    {"lower-left viewport corner", {0, 0, -10}, 5, {0, 0, 0.5f, 0.25f}, {-5.625f, -5, 0}, {0, 0, 10}},
};

TEST_F(DrawingTest, CameraConvertsWorldAndScreenBothWays) {
    for (const ConversionCase& c : kConversions) {
        Camera& cam = MakeCamera(c.label, c.cameraPosition, kBlack, c.orthographicSize);
        cam.viewport = c.viewport;
        const Vector3 s = cam.WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, kTol) << c.label;
        EXPECT_NEAR(s.y, c.screen.y, kTol) << c.label;
        EXPECT_NEAR(s.z, c.screen.z, kTol) << c.label;
        const Vector3 w = cam.ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, kTol) << c.label;
        EXPECT_NEAR(w.y, c.world.y, kTol) << c.label;
        EXPECT_NEAR(w.z, c.world.z, kTol) << c.label;
        const Vector3 back = cam.ScreenToWorldPoint(cam.WorldToScreenPoint({0.3f, -0.7f, 4}));
        EXPECT_NEAR(back.x, 0.3f, kTol) << c.label << " round trip";
        EXPECT_NEAR(back.y, -0.7f, kTol) << c.label << " round trip";
        EXPECT_NEAR(back.z, 4, kTol) << c.label << " round trip";
        DestroyImmediate(&cam.gameObject());
    }
}

TEST_F(DrawingTest, CameraAspectFollowsItsViewport) {
    Camera& cam = MakeCamera("Cam", {0, 0, -10});
    EXPECT_NEAR(cam.aspect(), 540.0f / 960.0f, kTol);
    cam.viewport = {0, 0, 1, 0.5f};
    EXPECT_NEAR(cam.aspect(), 540.0f / 480.0f, kTol);
    const Rect r = cam.pixelRect();
    EXPECT_NEAR(r.width, 540, kTol);
    EXPECT_NEAR(r.height, 480, kTol);
    // Half the height at the same orthographic size: half the pixels per unit.
    EXPECT_NEAR(cam.PixelsPerUnitOn(540, 960), 48, kTol);
}

TEST_F(DrawingTest, MainCameraIsTheTaggedOneElseTheFirstByDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& late = MakeCamera("Late", {0, 0, -10});
    late.depth = 5;
    Camera& early = MakeCamera("Early", {0, 0, -10});
    early.depth = -1;
    EXPECT_EQ(Camera::main(), &early);
    Camera& tagged = MakeCamera("Tagged", {0, 0, -10});
    tagged.gameObject().tag = "MainCamera";
    tagged.depth = 9;
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.setEnabled(false);
    EXPECT_EQ(Camera::main(), &early);
    early.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &late);
    ASSERT_EQ(Camera::allCameras().size(), 1u);
}

// ---- sprite bounds ---------------------------------------------------------------------------

struct BoundsCase {
    const char* label;
    Vector2 size;
    Vector3 parentScale;
    float parentRotation;
    Vector3 scale;
    float rotation;
    Vector2 expectedSize;
};

const BoundsCase kBounds[] = {
    {"plain", {1, 1}, {1, 1, 1}, 0, {1, 1, 1}, 0, {1, 1}},
    {"own scale", {1, 0.5f}, {1, 1, 1}, 0, {2, 3, 1}, 0, {2, 1.5f}},
    {"quarter turn swaps the sides", {2, 1}, {1, 1, 1}, 0, {1, 1, 1}, 90, {1, 2}},
    {"eighth turn widens a square", {1, 1}, {1, 1, 1}, 0, {1, 1, 1}, 45, {std::sqrt(2.0f), std::sqrt(2.0f)}},
    {"parent scale and turn add up", {1, 1}, {2, 2, 1}, 30, {1.5f, 1, 1}, 60, {2, 3}},
    {"negative scale counts as its size", {1, 1}, {1, 1, 1}, 0, {-2, 1, 1}, 0, {2, 1}},
};

TEST_F(DrawingTest, SpriteBoundsIncludeScaleAndRotation) {
    for (const BoundsCase& c : kBounds) {
        GameObject& parent = GameObject::Create("Parent");
        parent.transform.setPosition({3, -1, 0});
        parent.transform.setLocalScale(c.parentScale);
        parent.transform.setLocalRotation(c.parentRotation);
        GameObject& child = GameObject::Create("Child", &parent);
        child.transform.setLocalScale(c.scale);
        child.transform.setLocalRotation(c.rotation);
        auto& s = child.AddComponent<SpriteRenderer>();
        s.size = c.size;
        const Bounds b = s.bounds();
        EXPECT_NEAR(b.center.x, 3, kTol) << c.label;
        EXPECT_NEAR(b.center.y, -1, kTol) << c.label;
        EXPECT_NEAR(b.size.x, c.expectedSize.x, kTol) << c.label;
        EXPECT_NEAR(b.size.y, c.expectedSize.y, kTol) << c.label;
        DestroyImmediate(&parent);
    }
}

// ---- pixels --------------------------------------------------------------------------------

TEST_F(DrawingTest, SpriteCoversItsWorldSpotAndNothingElse) {
    Camera& cam = MakeCamera("Cam", {0, 0, -10}, kBlue);
    MakeSprite("Red", "sprites/red_square.svg", {1, 2, 0});
    Frame();
    const Bitmap frame = renderer->ReadPixels();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    const struct {
        Vector2 world;
        Color expected;
    } probes[] = {
        {{1, 2}, kRed},        {{1.45f, 2.45f}, kRed}, {{0.55f, 1.55f}, kRed}, {{1.55f, 2}, kBlue},
        {{1, 2.55f}, kBlue},   {{0.45f, 2}, kBlue},    {{1, 1.45f}, kBlue},    {{-2, -4}, kBlue},
    };
    for (const auto& p : probes) {
        const Vector3 s = cam.WorldToScreenPoint(p.world);
        EXPECT_TRUE(ColorIs(At(frame, s.xy()), p.expected)) << "at world (" << p.world.x << ", " << p.world.y << ")";
    }
}

TEST_F(DrawingTest, TintAndAlphaBlendOverWhatIsBelow) {
    MakeCamera("Cam", {0, 0, -10}, kBlack);
    MakeSprite("Half blue", "sprites/white_square.svg", {0, 0, 0}, {0, 0, 1, 0.5f});
    MakeSprite("Yellow", "sprites/white_square.svg", {2, 0, 0}, {1, 1, 0, 1});
    Frame();
    const Bitmap frame = renderer->ReadPixels();
    EXPECT_TRUE(ColorIs(At(frame, {270, 480}), {0, 0, 0.5f}, 3 / 255.0f));
    EXPECT_TRUE(ColorIs(At(frame, {270 + 192, 480}), {1, 1, 0}));
}

TEST_F(DrawingTest, DrawOrderIsSortingOrderThenFartherZFirstThenCreation) {
    struct Case {
        const char* label;
        int orderA, orderB;
        float zA, zB;
        Color top;
    } cases[] = {
        {"higher sorting order on top", 1, 0, 0, 0, kRed},
        {"lower sorting order below whatever its creation", 0, 1, 0, 0, kGreen},
        {"same order: nearer (smaller z) on top", 0, 0, -1, 0, kRed},
        {"same order: farther z below", 0, 0, 2, 1, kGreen},
        {"all equal: later created on top", 0, 0, 0, 0, kGreen},
    };
    Camera& cam = MakeCamera("Cam", {0, 0, -10});
    for (const Case& c : cases) {
        SpriteRenderer& a = MakeSprite("A", "sprites/white_square.svg", {0, 0, c.zA}, kRed);
        a.sortingOrder = c.orderA;
        SpriteRenderer& b = MakeSprite("B", "sprites/white_square.svg", {0, 0, c.zB}, kGreen);
        b.sortingOrder = c.orderB;
        Frame();
        EXPECT_TRUE(ColorIs(At(renderer->ReadPixels(), cam.WorldToScreenPoint({0, 0}).xy()), c.top)) << c.label;
        DestroyImmediate(&a.gameObject());
        DestroyImmediate(&b.gameObject());
    }
}

TEST_F(DrawingTest, DisabledAndInactiveSpritesAreNotDrawn) {
    Camera& cam = MakeCamera("Cam", {0, 0, -10}, kBlue);
    SpriteRenderer& off = MakeSprite("Off", "sprites/red_square.svg", {0, 0, 0});
    off.setEnabled(false);
    SpriteRenderer& hidden = MakeSprite("Hidden", "sprites/red_square.svg", {1, 0, 0});
    hidden.gameObject().SetActive(false);
    SpriteRenderer& gone = MakeSprite("Gone", "sprites/red_square.svg", {-1, 0, 0});
    Destroy(&gone.gameObject());
    Frame();
    const Bitmap frame = renderer->ReadPixels();
    for (Vector2 w : {Vector2{0, 0}, Vector2{1, 0}, Vector2{-1, 0}})
        EXPECT_TRUE(ColorIs(At(frame, cam.WorldToScreenPoint(w).xy()), kBlue)) << w.x;
}

TEST_F(DrawingTest, TextMeshDrawsAtItsAnchor) {
    Camera& cam = MakeCamera("Cam", {0, 0, -10}, kBlack);
    GameObject& o = GameObject::Create("Label");
    auto& t = o.AddComponent<TextMesh>();
    t.text = "88";
    t.color = kGreen;
    t.characterSize = 1;
    t.anchor = TextAnchor::UpperLeft;
    Frame();
    const Bitmap frame = renderer->ReadPixels();
    // Upper-left anchor: the text hangs right and below the object's position.
    const Vector3 p = cam.WorldToScreenPoint({0, 0});
    const int px = static_cast<int>(p.x), py = static_cast<int>(960 - p.y);
    EXPECT_GT(CountOther(frame, kBlack, px, py, px + 120, py + 120), 200);
    EXPECT_EQ(CountOther(frame, kBlack, 0, 0, 540, py - 2), 0);
    EXPECT_EQ(CountOther(frame, kBlack, 0, 0, px - 2, 960), 0);
    int green = 0;
    for (int y = py; y < py + 120; ++y)
        for (int x = px; x < px + 120; ++x)
            if (ColorIs(frame.GetPixel(x, y), kGreen, 0.1f)) ++green;
    EXPECT_GT(green, 50) << "the text takes its colour";
}

TEST_F(DrawingTest, TextMeshScalesWithItsObject) {
    MakeCamera("Cam", {0, 0, -10}, kBlack);
    GameObject& o = GameObject::Create("Label");
    auto& t = o.AddComponent<TextMesh>();
    t.text = "8";
    Frame();
    const int small = CountOther(renderer->ReadPixels(), kBlack, 0, 0, 540, 960);
    o.transform.setLocalScale({2, 2, 1});
    Frame();
    const int large = CountOther(renderer->ReadPixels(), kBlack, 0, 0, 540, 960);
    ASSERT_GT(small, 20);
    // Twice the size covers about four times the pixels.
    EXPECT_NEAR(static_cast<float>(large) / static_cast<float>(small), 4.0f, 1.0f);
}

// ---- many cameras, off-screen images ------------------------------------------------------

TEST_F(DrawingTest, SecondCameraDrawsOnlyInsideItsViewport) {
    MakeCamera("Main", {0, 0, -10}, kBlack);
    MakeSprite("Board", "sprites/white_square.svg", {0, 0, 0}, kBlue, {20, 20});
    Camera& shop = MakeCamera("Shop", {100, 0, -10}, kGreen, 2);
    shop.depth = 1;
    shop.viewport = {0.5f, 0, 0.5f, 0.5f};
    MakeSprite("Item", "sprites/red_square.svg", {100, 0, 0});
    Frame();
    const Bitmap frame = renderer->ReadPixels();
    // Main camera everywhere but the lower-right quarter; that quarter is the shop camera's.
    EXPECT_EQ(CountOther(frame, kBlue, 0, 0, 540, 480), 0);
    EXPECT_EQ(CountOther(frame, kBlue, 0, 480, 270, 960), 0);
    EXPECT_TRUE(ColorIs(At(frame, {280, 10}), kGreen));
    EXPECT_TRUE(ColorIs(At(frame, {405, 240}), kRed));
    EXPECT_TRUE(ColorIs(At(frame, shop.WorldToScreenPoint({100.4f, 0.4f}).xy()), kRed));
    EXPECT_TRUE(ColorIs(At(frame, shop.WorldToScreenPoint({100.6f, 0}).xy()), kGreen));
}

TEST_F(DrawingTest, CameraCullingLayersPickWhatItDraws) {
    Camera& cam = MakeCamera("Cam", {0, 0, -10}, kBlack);
    cam.cullingLayers = {"Ball"};
    SpriteRenderer& ball = MakeSprite("Ball", "sprites/red_square.svg", {-1, 0, 0});
    ball.gameObject().layer = 1;
    SpriteRenderer& brick = MakeSprite("Brick", "sprites/red_square.svg", {1, 0, 0});
    brick.gameObject().layer = 2;
    Frame();
    const Bitmap frame = renderer->ReadPixels();
    EXPECT_TRUE(ColorIs(At(frame, cam.WorldToScreenPoint({-1, 0}).xy()), kRed));
    EXPECT_TRUE(ColorIs(At(frame, cam.WorldToScreenPoint({1, 0}).xy()), kBlack));
}

TEST_F(DrawingTest, CamerasWithoutClearingDrawOverEarlierOnes) {
    Camera& first = MakeCamera("First", {0, 0, -10}, kBlue);
    Camera& second = MakeCamera("Second", {50, 0, -10}, kGreen);
    second.depth = 1;
    second.clearFlags = CameraClearFlags::DepthOnly;
    MakeSprite("Item", "sprites/red_square.svg", {50, 0, 0});
    Frame();
    const Bitmap frame = renderer->ReadPixels();
    EXPECT_TRUE(ColorIs(At(frame, first.WorldToScreenPoint({-2, 3}).xy()), kBlue));
    EXPECT_TRUE(ColorIs(At(frame, second.WorldToScreenPoint({50, 0}).xy()), kRed));
}

TEST_F(DrawingTest, RenderCameraToImageOfAnotherSize) {
    Camera& cam = MakeCamera("Cam", {0, 0, -10}, kBlue);
    MakeSprite("Red", "sprites/red_square.svg", {1, 0, 0});
    const struct {
        int w, h;
    } sizes[] = {{200, 200}, {270, 480}, {1080, 1920}};
    for (const auto& size : sizes) {
        const Bitmap image = renderer->RenderCameraToImage(cam, size.w, size.h);
        ASSERT_EQ(image.width, size.w);
        ASSERT_EQ(image.height, size.h);
        const float ppu = static_cast<float>(size.h) / 10.0f;
        const Vector2 red{static_cast<float>(size.w) * 0.5f + ppu, static_cast<float>(size.h) * 0.5f};
        EXPECT_TRUE(ColorIs(At(image, red), kRed)) << size.w << " x " << size.h;
        EXPECT_TRUE(ColorIs(At(image, red + Vector2{ppu * 0.7f, 0}), kBlue)) << size.w << " x " << size.h;
        EXPECT_TRUE(ColorIs(At(image, {static_cast<float>(size.w) * 0.5f, static_cast<float>(size.h) * 0.5f}), kBlue));
    }
    // The screen's own frame is untouched by off-screen renders.
    Frame();
    const Bitmap frame = renderer->ReadPixels();
    renderer->RenderCameraToImage(cam, 64, 64);
    EXPECT_EQ(renderer->ReadPixels().rgba, frame.rgba);
    EXPECT_TRUE(renderer->RenderCameraToImage(cam, 0, 10).empty());
}

// ---- caches --------------------------------------------------------------------------------

TEST_F(DrawingTest, IdenticalSpritesRasteriseOnce) {
    MakeCamera("Cam", {0, 0, -10});
    for (int i = 0; i < 300; ++i)
        MakeSprite("Ball", "sprites/ball.svg", {static_cast<float>(i % 20) * 0.25f - 2.5f, static_cast<float>(i / 20) * 0.25f - 2},
                   {1, 1, 1, 1}, {0.3f, 0.3f});
    Frame();
    Frame();
    EXPECT_EQ(renderer->stats().spriteRasterisations, 1u);
}

TEST_F(DrawingTest, GrowingSpriteIsNotRasterisedEveryFrame) {
    MakeCamera("Cam", {0, 0, -10});
    SpriteRenderer& s = MakeSprite("Pop", "sprites/ball.svg", {0, 0, 0});
    const int frames = 60;
    for (int i = 1; i <= frames; ++i) {
        const float scale = 0.5f + 0.5f * static_cast<float>(i) / frames;  // 48 to 96 pixels
        s.transform().setLocalScale({scale, scale, 1});
        Frame();
    }
    EXPECT_LT(renderer->stats().spriteRasterisations, 12u);
}

TEST_F(DrawingTest, OneColourBackdropIsStretchedFromOneSmallRaster) {
    MakeCamera("Cam", {0, 0, -10});
    // 96 pixels a unit: the whole 540 x 960 screen.
    SpriteRenderer& backdrop = MakeSprite("Backdrop", "sprites/white_square.svg", {0, 0, 0}, kBlue, {5.625f, 10});
    Frame();
    Bitmap image = renderer->ReadPixels();
    EXPECT_EQ(CountOther(image, kBlue, 0, 0, 540, 960), 0);
    backdrop.size = {4, 8};
    Frame();
    EXPECT_EQ(renderer->stats().spriteRasterisations, 1u) << "one 64 x 64 raster serves every size";

    // A shape of more than one colour is looked at once at its own size, then drawn sharp at
    // the size asked for.
    backdrop.gameObject().SetActive(false);
    MakeSprite("Disc", "sprites/ball.svg", {0, 0, 0}, kRed, {5.625f, 5.625f});
    Frame();
    image = renderer->ReadPixels();
    EXPECT_EQ(renderer->stats().spriteRasterisations, 3u);
    EXPECT_TRUE(ColorIs(At(image, {270, 480}), kRed));
    EXPECT_TRUE(ColorIs(At(image, {4, 484}), kBlack)) << "outside the disc, inside its square";
    // The disc's edge at the drawn size: 30/32 of the half-width from the centre.
    EXPECT_TRUE(ColorIs(At(image, {270 + 250, 480}), kRed));
    EXPECT_TRUE(ColorIs(At(image, {270 + 266, 480}), kBlack));
}

TEST_F(DrawingTest, SoftSpriteIsRasterisedAtItsDeclaredSizeWhateverItsDrawnSize) {
    MakeCamera("Cam", {0, 0, -10});
    SpriteRenderer& glow = MakeSprite("Glow", "sprites/soft_glow.svg", {0, 0, 0}, kGreen, {5.625f, 5.625f});
    Frame();
    Bitmap image = renderer->ReadPixels();
    EXPECT_TRUE(ColorIs(At(image, {270, 480}), kGreen, 0.05f)) << "bright at the centre";
    EXPECT_TRUE(ColorIs(At(image, {3, 480}), kBlack, 0.05f)) << "faded out at the edge";
    glow.size = {3, 3};
    Frame();
    EXPECT_EQ(renderer->stats().spriteRasterisations, 1u) << "one 96 x 96 raster, stretched";
}

class SmallDrawingTest : public DrawingTest {
protected:
    SmallDrawingTest() : DrawingTest(RendererOptions{90, 160, {}}) {}
};

TEST_F(SmallDrawingTest, TextCacheStaysBoundedWhenNumbersChangeEveryFrame) {
    MakeCamera("Cam", {0, 0, -10});
    auto& t = GameObject::Create("Counter").AddComponent<TextMesh>();
    for (int i = 0; i < 700; ++i) {
        t.text = std::to_string(i);
        Frame();
    }
    EXPECT_EQ(renderer->stats().textRenders, 700u);
    EXPECT_LE(renderer->stats().textEntries, 512u);
    // Numbers seen lately are still cached.
    t.text = "699";
    Frame();
    EXPECT_EQ(renderer->stats().textRenders, 700u);
}

// ---- screen drawers ------------------------------------------------------------------------

class FillDrawer : public ScreenDrawer {
public:
    FillDrawer(int order, Color color, Rect rect) : order_(order), color_(color), rect_(rect) {}
    int screenOrder() const override { return order_; }
    void DrawScreen(RenderSurface& surface) override {
        ++draws;
        surface.FillRect(rect_, color_);
        if (onDraw) onDraw();
    }
    int draws = 0;
    std::function<void()> onDraw;

private:
    int order_;
    Color color_;
    Rect rect_;
};

TEST_F(DrawingTest, ScreenDrawersDrawAfterCamerasByOrder) {
    MakeCamera("Cam", {0, 0, -10}, kBlack);
    MakeSprite("Board", "sprites/white_square.svg", {0, 0, 0}, kBlue, {20, 20});
    FillDrawer top(5, kRed, {0, 0, 100, 100});
    FillDrawer below(-5, kGreen, {0, 0, 200, 200});
    renderer->AddScreenDrawer(&top);
    renderer->AddScreenDrawer(&below);
    Frame();
    const Bitmap frame = renderer->ReadPixels();
    EXPECT_TRUE(ColorIs(frame.GetPixel(50, 50), kRed));
    EXPECT_TRUE(ColorIs(frame.GetPixel(150, 150), kGreen));
    EXPECT_TRUE(ColorIs(frame.GetPixel(300, 300), kBlue));
    renderer->RemoveScreenDrawer(&top);
    renderer->RemoveScreenDrawer(&below);
}

TEST_F(DrawingTest, ScreenDrawerRemovedWhileDrawingIsSkipped) {
    FillDrawer first(0, kRed, {0, 0, 10, 10});
    FillDrawer second(1, kGreen, {0, 0, 10, 10});
    first.onDraw = [&] { renderer->RemoveScreenDrawer(&second); };
    renderer->AddScreenDrawer(&first);
    renderer->AddScreenDrawer(&second);
    renderer->AddScreenDrawer(&second);  // twice counts once
    Frame();
    EXPECT_EQ(first.draws, 1);
    EXPECT_EQ(second.draws, 0);
    renderer->RemoveScreenDrawer(&first);
}

TEST_F(DrawingTest, SurfaceTextLandsWhereItsAnchorAndMeasureSay) {
    const TextStyle styles[] = {{40, TextAnchor::UpperLeft, false},
                                {40, TextAnchor::MiddleCenter, true},
                                {24, TextAnchor::LowerRight, false}};
    const Rect box{100, 200, 300, 200};
    for (const TextStyle& style : styles) {
        struct TextDrawer : ScreenDrawer {
            TextStyle style;
            Rect box;
            void DrawScreen(RenderSurface& s) override { s.DrawText("得分 42", style, box, {1, 1, 1, 1}); }
        } drawer;
        drawer.style = style;
        drawer.box = box;
        renderer->AddScreenDrawer(&drawer);
        Frame();
        renderer->RemoveScreenDrawer(&drawer);
        const Bitmap frame = renderer->ReadPixels();
        const Vector2 size = renderer->surface().MeasureText("得分 42", style);
        ASSERT_GT(size.x, style.size) << "two Chinese glyphs and digits are wider than one glyph is high";
        const int column = static_cast<int>(style.anchor) % 3, row = static_cast<int>(style.anchor) / 3;
        const int x0 = static_cast<int>(box.x + (box.width - size.x) * 0.5f * static_cast<float>(column));
        const int y0 = static_cast<int>(box.y + (box.height - size.y) * 0.5f * static_cast<float>(row));
        const int inside = CountOther(frame, kBlack, x0, y0, x0 + static_cast<int>(size.x) + 1, y0 + static_cast<int>(size.y) + 1);
        EXPECT_GT(inside, 30) << "anchor " << static_cast<int>(style.anchor);
        EXPECT_EQ(CountOther(frame, kBlack, 0, 0, 540, 960), inside) << "anchor " << static_cast<int>(style.anchor);
    }
}

TEST_F(DrawingTest, SurfaceSpriteIsStretchedIntoItsRect) {
    struct SpriteDrawer : ScreenDrawer {
        void DrawScreen(RenderSurface& s) override { s.DrawSprite("sprites/red_square.svg", {10, 20, 100, 50}, 0, {1, 1, 1, 1}); }
    } drawer;
    renderer->AddScreenDrawer(&drawer);
    Frame();
    renderer->RemoveScreenDrawer(&drawer);
    const Bitmap frame = renderer->ReadPixels();
    EXPECT_TRUE(ColorIs(frame.GetPixel(11, 21), kRed));
    EXPECT_TRUE(ColorIs(frame.GetPixel(108, 68), kRed));
    EXPECT_TRUE(ColorIs(frame.GetPixel(111, 40), kBlack));
    EXPECT_TRUE(ColorIs(frame.GetPixel(50, 71), kBlack));
}

// ---- broken data ---------------------------------------------------------------------------

TEST_F(DrawingTest, MissingSpriteInSceneFileNamesFileObjectAndField) {
    const std::string file = std::string(BRICKSHOT_TEST_DIR) + "/fixtures/drawing/missing_sprite.json";
    try {
        Engine::instance().scenes().LoadFile(file);
        FAIL() << "loading should fail";
    } catch (const DataError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("missing_sprite.json"), std::string::npos) << m;
        EXPECT_NE(m.find("Board/Brick"), std::string::npos) << m;
        EXPECT_NE(m.find("\"sprite\""), std::string::npos) << m;
        EXPECT_NE(m.find("sprites/no_such_brick.svg"), std::string::npos) << m;
    }
}

TEST_F(DrawingTest, UndecodableSpriteFailsAtFirstDrawNamingSpriteAndObject) {
    MakeCamera("Cam", {0, 0, -10});
    GameObject& holder = GameObject::Create("Holder");
    auto& s = GameObject::Create("Broken", &holder).AddComponent<SpriteRenderer>();
    s.sprite = "sprites/broken.svg";
    try {
        Frame();
        FAIL() << "drawing should fail";
    } catch (const DataError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("sprites/broken.svg"), std::string::npos) << m;
        EXPECT_NE(m.find("Holder/Broken"), std::string::npos) << m;
    }
}

TEST_F(DrawingTest, SurfaceSpriteMissingThrowsDataError) {
    EXPECT_THROW(renderer->surface().DrawSprite("sprites/nothing_here.svg", {0, 0, 10, 10}, 0, {1, 1, 1, 1}), DataError);
}

class NoFontDrawingTest : public DrawingTest {
protected:
    NoFontDrawingTest() : DrawingTest(RendererOptions{90, 160, "/no/such/font.ttf"}) {}
};

TEST_F(NoFontDrawingTest, TextWithoutFontFailsWithTheFontNamed) {
    MakeCamera("Cam", {0, 0, -10});
    GameObject::Create("Label").AddComponent<TextMesh>().text = "1";
    try {
        Frame();
        FAIL() << "drawing text should fail";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/font.ttf"), std::string::npos) << e.what();
    }
}

// ---- frames and screenshots ------------------------------------------------------------------

TEST_F(DrawingTest, ScreenshotHoldsTheLastFrame) {
    EXPECT_TRUE(ColorIs(renderer->ReadPixels().GetPixel(10, 10), kBlack)) << "black before the first frame";
    MakeCamera("Cam", {0, 0, -10}, kGreen);
    MakeSprite("Red", "sprites/red_square.svg", {0, 0, 0});
    Frame();
    TempFolder dir;
    Result<void> saved = renderer->SaveScreenshot(dir / "shot.png");
    ASSERT_TRUE(saved) << saved.error().message;
    Result<Bitmap> shot = LoadPng(dir / "shot.png");
    ASSERT_TRUE(shot) << shot.error().message;
    EXPECT_EQ(shot->rgba, renderer->ReadPixels().rgba);
    Result<void> refused = renderer->SaveScreenshot(dir / "no_folder" / "shot.png");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("no_folder"), std::string::npos) << refused.error().message;
}

TEST(HeadlessRenderer, WindowCoordinatesStretchOverTheLogicalScreen) {
    auto r = Renderer::CreateHeadless({});
    const Vector2 p = r->WindowToLogical(0.25f, 0.5f);
    EXPECT_NEAR(p.x, 135, kTol);
    EXPECT_NEAR(p.y, 480, kTol);
    EXPECT_THROW(Renderer::CreateHeadless({0, 100, {}}), std::runtime_error);
}

// ---- the window ------------------------------------------------------------------------------

TEST(WindowedRenderer, WithoutDisplaySaysSoAndSuggestsHeadless) {
    ScopedEnv env("SDL_VIDEODRIVER", "no_such_video_driver");
    try {
        Renderer::CreateWindowed({});
        FAIL() << "a window should not open";
    } catch (const std::runtime_error& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("no display"), std::string::npos) << m;
        EXPECT_NE(m.find("--headless"), std::string::npos) << m;
    }
}

TEST(WindowedRenderer, DrawsIntoTheWindowsFrameAndReadsItBack) {
    ScopedEnv env("SDL_VIDEODRIVER", "dummy");
    Log::SetMinimumLevel(LogLevel::error);
    const std::filesystem::path previousRoot = Assets::Root();
    Assets::SetRoot(std::string(BRICKSHOT_TEST_DIR) + "/fixtures");
    {
        Engine engine;
        engine.AddModule(Renderer::CreateWindowed({}));
        Renderer* r = Renderer::instance();
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->headless());
        auto& cam = GameObject::Create("Cam").AddComponent<Camera>();
        cam.backgroundColor = kBlue;
        auto& s = GameObject::Create("Red").AddComponent<SpriteRenderer>();
        s.sprite = "sprites/red_square.svg";
        engine.Frame(1.0 / 60.0);
        const Bitmap frame = r->ReadPixels();
        ASSERT_EQ(frame.width, 540);
        ASSERT_EQ(frame.height, 960);
        EXPECT_TRUE(ColorIs(frame.GetPixel(270, 480), kRed));
        EXPECT_TRUE(ColorIs(frame.GetPixel(10, 10), kBlue));
        // The window's middle is the logical screen's middle, letterbox or not.
        const Vector2 mid = r->WindowToLogical(0.5f, 0.5f);
        EXPECT_NEAR(mid.x, 270, 1);
        EXPECT_NEAR(mid.y, 480, 1);
    }
    Assets::SetRoot(previousRoot);
    Log::SetMinimumLevel(LogLevel::info);
}

}  // namespace
}  // namespace bs::test
