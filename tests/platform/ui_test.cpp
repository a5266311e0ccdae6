// Screen-space UI: rectangle layout, drawing order and opacity, the button rules, scene bindings.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/drawing.h"
#include "platform/input/input_module.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

/// A bindable handler for scene data.
class ClickProbe : public Component {
    BS_COMPONENT(ClickProbe, Component)
public:
    // Counts the calls that reach OnPlay, so a test can tell one click from none or two.
    int clicks = 0;
    // Stays null in a probe the scene data made, which then only counts; a test that cares about
    // order points it at its own vector.
    std::vector<std::string>* journal = nullptr;
    // The name given here is what a MethodBinding looks up, whether it comes from a scene file or
    // is filled in by hand in ClickRunsBindingsThenListenersAtTheStartOfTheFrame. Rename it and
    // the bindings must follow.
    static void Describe(TypeBuilder<ClickProbe>& t) { t.Method("OnPlay", &ClickProbe::OnPlay); }
    void OnPlay() {
        ++clicks;
        if (journal) journal->push_back("binding");
    }
};
// SceneBindingsCallTheBoundMethod finds a probe that no test code added: the scene loader makes it
// from the data.
BS_REGISTER_COMPONENT(ClickProbe)

/// Notes its Update into a journal, to see where in the frame clicks arrive.
class UpdateProbe : public Component {
    BS_COMPONENT(UpdateProbe, Component)
public:
    std::vector<std::string>* journal = nullptr;
    void Update() override {
        if (journal) journal->push_back("update");
    }
};
BS_REGISTER_COMPONENT(UpdateProbe)

/// Records what a canvas asks the renderer to draw.
class RecordingSurface : public RenderSurface {
public:
    // One draw request in surface pixels, with y counted down from the top; UI layout counts y up
    // from the bottom.
    struct Call {
        std::string what;  // sprite path, text, or "fill"
        Rect rect;
        Color color;
        // Degrees, taken from sprites only. Fills and texts record 0, so the 30 degree turn of a
        // title does not show up here.
        float rotation = 0;
        // Font size as the surface receives it, after canvas and transform scale; 0 for sprites
        // and fills.
        float textSize = 0;
    };
    // The default matches the 540 × 960 screen that the coordinates in these tests are worked out
    // for.
    RecordingSurface(int w = 540, int h = 960) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    void DrawSprite(const std::string& sprite, const Rect& rect, float rotationDegrees, Color color) override {
        calls.push_back({sprite, rect, color, rotationDegrees, 0});
    }
    void FillRect(const Rect& rect, Color color) override { calls.push_back({"fill", rect, color, 0, 0}); }
    Vector2 DrawText(const std::string& utf8, const TextStyle& style, const Rect& rect, Color color) override {
        calls.push_back({utf8, rect, color, 0, style.size});
        return MeasureText(utf8, style);
    }
    Vector2 MeasureText(const std::string& utf8, const TextStyle& style) override {
        return {static_cast<float>(utf8.size()) * style.size * 0.5f, style.size};
    }
    // Reduces the calls to their names in the order they came, which is the painting order: later
    // entries lie over earlier ones.
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.what);
        return out;
    }
    std::vector<Call> calls;

private:
    int w_, h_;
};

// An absolute tolerance, used both for pixels and for opacities between 0 and 1.
constexpr float kTol = 1e-3f;

// Checks the four numbers with EXPECT, so a wrong rectangle reports every side that is off, and
// the label tells which table row it was.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << label;
    EXPECT_NEAR(actual.y, expected.y, kTol) << label;
    EXPECT_NEAR(actual.width, expected.width, kTol) << label;
    EXPECT_NEAR(actual.height, expected.height, kTol) << label;
}

// Runs the UI system in an engine without renderer or input module. Tests build objects in code,
// feed the pointer through ProcessPointer and read the result from a RecordingSurface or from the
// layout, so no frame has to run.
class UITest : public ::testing::Test {
protected:
    UITest() {
        // The asset root is shared by the whole process; it is kept so that the destructor can put
        // it back for the tests that follow.
        previousRoot_ = Assets::Root();
        Assets::SetRoot(Fixture(""));
        Log::SetMinimumLevel(LogLevel::error);
        engine = std::make_unique<Engine>();
        auto module = std::make_unique<UISystem>();
        // Taken before the move below, after which the engine owns the module and the local
        // pointer is null.
        ui = module.get();
        // The tests hand over the pointer's state themselves. A test that wants clicks to come
        // from injected input events needs a UISystem without this setting, and builds one.
        ui->readsInput = false;
        engine->AddModule(std::move(module));
    }
    ~UITest() override {
        // The engine goes first, so that whatever its teardown loads or logs still meets the
        // fixture's asset root and log level.
        engine.reset();
        Assets::SetRoot(previousRoot_);
        // Sets the level to info outright; unlike the asset root, the earlier level was not
        // remembered.
        Log::SetMinimumLevel(LogLevel::info);
    }
    static std::string Fixture(const std::string& relative) {
        return std::string(BRICKSHOT_TEST_DIR) + "/fixtures/ui_assets/" + relative;
    }

    // Makes a root object, with no parent. On the default screen its rectangle is (0, 0)..(540,
    // 960), so a child placed at {} is centred on (270, 480).
    GameObject& MakeCanvas(int sortingOrder = 0, const std::string& name = "Canvas") {
        GameObject& o = GameObject::Create(name);
        o.AddComponent<Canvas>().sortingOrder = sortingOrder;
        o.AddComponent<RectTransform>();
        return o;
    }
    /// A centred rectangle `size` at `position` from its parent's centre.
    GameObject& MakeRect(const std::string& name, GameObject& parent, Vector2 size, Vector2 position = {}) {
        // Anchors and pivot keep their defaults, which put the pivot at the parent's centre.
        // Position y counts upwards: {0, 300} on the default canvas lands at screen y 780.
        GameObject& o = GameObject::Create(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.anchoredPosition = position;
        return o;
    }
    Button& MakeButton(const std::string& name, GameObject& parent, Vector2 size, Vector2 position, int& clicks) {
        GameObject& o = MakeRect(name, parent, size, position);
        // The image gives the button a graphic to tint and to draw; DrawScreen then yields one
        // fill for it, since no sprite is set.
        o.AddComponent<Image>();
        auto& b = o.AddComponent<Button>();
        // The handler keeps a reference to the caller's counter, so the counter must live for as
        // long as the button can still be clicked.
        b.onClick.Connect(b, [&clicks] { ++clicks; });
        return b;
    }
    void Tap(Vector2 p) {
        // The flags are down, held and up, as a frame would report them. Press and release come as
        // two calls, so a tap passes through the pressed state; p is in screen pixels from the
        // bottom left.
        ui->ProcessPointer(true, true, false, p);
        ui->ProcessPointer(false, false, true, p);
    }

    std::unique_ptr<Engine> engine;
    // Not owned. It dangles once the engine is reset, so a test that replaces the engine must
    // fetch it again before using it or Tap.
    UISystem* ui = nullptr;

private:
    std::filesystem::path previousRoot_;
};

// ---- layout ------------------------------------------------------------------------------

// The parent panel is 200 × 100 in the middle of a 540 × 960 canvas: (170, 430)..(370, 530),
// centre (270, 480), before its own scale.
struct LayoutCase {
    const char* name;
    float parentScale;
    // Anchors and pivot are fractions of the parent's and the child's own rectangle; position and
    // size delta are in the parent's units, before any scale.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float ownScale;
    // In screen pixels from the bottom left, with the scales of the parent and the child applied.
    Rect expectedScreen;
    // In the child's own units, without scale: under a parent scaled by 2 a 100 × 100 child stays
    // 100 × 100 here but covers 200 × 200 on the screen.
    Vector2 expectedSize;
};

// The size is the anchor span times the parent's size plus sizeDelta. The pivot sits at the point
// between the anchors that the pivot's fraction picks, plus anchoredPosition. For "stretched with
// an inset": 200 - 20 by 100 - 10 gives 180 × 90, the pivot falls on (270, 480), so the corner is
// (270 - 90, 480 - 45) = (180, 435).
TEST_F(UITest, RectTransformPlacesChildrenByAnchorsPivotAndScale) {
    const LayoutCase cases[] = {
        {"centred", 1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, 1, {220, 430, 100, 100}, {100, 100}},
        {"pivot at the corner", 1, {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 100}, 1, {270, 480, 100, 100}, {100, 100}},
        {"bottom-left anchored", 1, {0, 0}, {0, 0}, {0, 0}, {10, 5}, {50, 20}, 1, {180, 435, 50, 20}, {50, 20}},
        {"top-right anchored", 1, {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {50, 20}, 1, {310, 505, 50, 20}, {50, 20}},
        {"stretched over the parent", 1, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, 1, {170, 430, 200, 100}, {200, 100}},
        {"stretched with an inset", 1, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, 1, {180, 435, 180, 90}, {180, 90}},
        {"stretched, placed by a corner pivot", 1, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {-20, -10}, 1, {170, 430, 180, 90}, {180, 90}},
        {"stretched shifted", 1, {0, 0}, {1, 1}, {.5f, .5f}, {15, 0}, {0, 0}, 1, {185, 430, 200, 100}, {200, 100}},
        {"top bar stretched across", 1, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 30}, 1, {170, 500, 200, 30}, {200, 30}},
        {"in a parent scaled twice", 2, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, 1, {170, 380, 200, 200}, {100, 100}},
        {"corner of a scaled parent", 2, {0, 0}, {0, 0}, {0, 0}, {10, 5}, {50, 20}, 1, {90, 390, 100, 40}, {50, 20}},
        {"own scale about the pivot", 1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, .5f, {245, 455, 50, 50}, {100, 100}},
        {"own scale about a corner pivot", 1, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}, .5f, {170, 430, 50, 50}, {100, 100}},
        {"scales multiply", 2, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 0}, {100, 100}, .5f, {240, 430, 100, 100}, {100, 100}},
    };
    GameObject& canvas = MakeCanvas();
    for (const LayoutCase& c : cases) {
        GameObject& parent = MakeRect("Panel", canvas, {200, 100});
        // The panel grows about its centre: at scale 2 it covers (70, 380)..(470, 580). A child 10
        // right and 5 up from its bottom-left corner therefore starts at (70 + 20, 380 + 10) =
        // (90, 390).
        parent.transform.setLocalScale({c.parentScale, c.parentScale, 1});
        GameObject& child = GameObject::Create("Child", &parent);
        auto& rt = child.AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.setAnchoredPosition(c.anchoredPosition);
        rt.setSizeDelta(c.sizeDelta);
        // The two scales multiply. In "scales multiply" the shift of 10 counts double, putting the
        // centre at x 290, while the size is 100 × 2 × 0.5 = 100, so the left edge is 240.
        child.transform.setLocalScale({c.ownScale, c.ownScale, 1});

        ExpectRect(rt.screenRect(), c.expectedScreen, c.name);
        EXPECT_NEAR(rt.size().x, c.expectedSize.x, kTol) << c.name;
        EXPECT_NEAR(rt.size().y, c.expectedSize.y, kTol) << c.name;
        Rect local = rt.rect();
        // The local rectangle has its origin at the pivot, so its corner is minus the pivot's
        // share of the size: -50 for a centred pivot on a width of 100, and 0 for a corner pivot.
        EXPECT_NEAR(local.x, -c.pivot.x * c.expectedSize.x, kTol) << c.name;
        EXPECT_NEAR(local.y, -c.pivot.y * c.expectedSize.y, kTol) << c.name;
        DestroyImmediate(&parent);
    }
}

TEST_F(UITest, CanvasScalesReferencePixelsToTheScreen) {
    struct Case {
        Vector2 screen;
        // Screen pixels per reference pixel. At 1080 × 960 the width alone would give 2 and the
        // height gives 1; the expected factor is 1, and the extra width becomes room for the
        // layout.
        float factor;
        Rect topRightCorner;  // a 100 × 50 box anchored to the top-right corner
    };
    const Case cases[] = {
        {{540, 960}, 1, {440, 910, 100, 50}},
        {{1080, 1920}, 2, {880, 1820, 200, 100}},
        {{1080, 960}, 1, {980, 910, 100, 50}},  // wider than authored: the canvas widens, no stretch
    };
    GameObject& canvas = MakeCanvas();
    GameObject& box = GameObject::Create("Box", &canvas);
    auto& rt = box.AddComponent<RectTransform>();
    // Anchored and pivoted at the top right, the box shows both effects at once: at 1080 × 1920
    // its size doubles to 200 × 100 and its corner is (1080 - 200, 1920 - 100).
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
    rt.sizeDelta = {100, 50};
    for (const Case& c : cases) {
        // The same canvas and box go through every screen size, so the layout has to follow a
        // resize and not only the size at creation.
        ui->setScreenSize(c.screen);
        EXPECT_NEAR(canvas.GetComponent<Canvas>()->scaleFactor(), c.factor, kTol);
        ExpectRect(rt.screenRect(), c.topRightCorner, "screen " + std::to_string(c.screen.x));
        // The canvas's own rectangle must cover the whole screen whatever the factor, or anchors
        // at its edges would miss the screen's edges.
        ExpectRect(canvas.GetComponent<RectTransform>()->screenRect(), {0, 0, c.screen.x, c.screen.y}, "canvas");
    }
}

// ---- drawing -----------------------------------------------------------------------------

TEST_F(UITest, CanvasesDrawByOrderAndChildrenInHierarchyOrder) {
    // Makes a text named after what it shows, so the recorded calls read as a list of objects; it
    // returns the object so that labels can be nested.
    auto label = [](GameObject& parent, const std::string& text) -> GameObject& {
        GameObject& o = GameObject::Create(text, &parent);
        o.AddComponent<RectTransform>();
        o.AddComponent<Text>().text = text;
        return o;
    };
    // Made before the bottom canvas but sorted after it, so drawing in order of creation would
    // give another list.
    GameObject& top = MakeCanvas(5, "Top");
    GameObject& bottom = MakeCanvas(-1, "Bottom");
    label(top, "top");
    GameObject& a = label(bottom, "a");
    label(a, "a1");
    // Three ways to be hidden are covered: an inactive object here, a disabled Text below, and an
    // inactive canvas whose order 9 would otherwise put it last.
    label(a, "a2").SetActive(false);
    label(bottom, "b");
    label(bottom, "hidden").GetComponent<Text>()->setEnabled(false);
    GameObject& off = MakeCanvas(9, "Off");
    label(off, "off canvas");
    off.SetActive(false);

    RecordingSurface surface;
    ui->DrawScreen(surface);
    // A parent draws before its children, and a child's whole subtree before the next sibling:
    // "a1" comes between "a" and "b".
    EXPECT_EQ(surface.Order(), (std::vector<std::string>{"a", "a1", "b", "top"}));
}

TEST_F(UITest, DrawingFlipsToTheSurfaceTopLeftOriginAndScalesText) {
    GameObject& canvas = MakeCanvas();
    GameObject& bar = GameObject::Create("Bar", &canvas);
    auto& rt = bar.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.sizeDelta = {200, 40};
    // With no sprite named, an image is drawn as a plain fill.
    bar.AddComponent<Image>().color = {1, 0, 0, 1};
    GameObject& title = MakeRect("Title", canvas, {300, 60});
    title.transform.setLocalScale({1.5f, 1.5f, 1});
    title.transform.setLocalRotation(30);
    title.AddComponent<Text>().text = "Score";
    title.GetComponent<Text>()->fontSize = 20;
    GameObject& icon = MakeRect("Icon", canvas, {100, 100});
    icon.transform.setLocalRotation(45);
    icon.AddComponent<Image>().sprite = "sprites/wide.svg";
    icon.GetComponent<Image>()->preserveAspect = true;

    RecordingSurface surface;
    ui->DrawScreen(surface);
    ASSERT_EQ(surface.calls.size(), 3u);
    EXPECT_EQ(surface.calls[0].what, "fill");
    // The bar occupies y 0..40 from the bottom, so its top edge lies at 960 - 40 = 920 on a
    // surface that counts from the top.
    ExpectRect(surface.calls[0].rect, {0, 920, 200, 40}, "bottom bar");
    EXPECT_EQ(surface.calls[1].what, "Score");
    // The font grows with the object's scale, 20 × 1.5 = 30, so text stays in proportion to its
    // box.
    EXPECT_NEAR(surface.calls[1].textSize, 30, kTol);
    // The box is 300 × 1.5 by 60 × 1.5 about (270, 480). It is the unrotated rectangle; the
    // title's turn must not widen or move it.
    ExpectRect(surface.calls[1].rect, {45, 435, 450, 90}, "scaled title");
    // The 64 × 32 sprite keeps its shape inside the 100 × 100 box.
    EXPECT_EQ(surface.calls[2].what, "sprites/wide.svg");
    // A 2:1 sprite in a 100 wide box is 50 high, centred: 480 - 25 = 455. The rotation travels
    // apart from the rectangle.
    ExpectRect(surface.calls[2].rect, {220, 455, 100, 50}, "aspect kept");
    EXPECT_NEAR(surface.calls[2].rotation, 45, kTol);
}

TEST_F(UITest, EffectiveAlphaMultipliesColorOwnAlphaAndEveryGroupAbove) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeRect("Panel", canvas, {400, 400});
    // Panel and Inner carry groups but no graphics, so the dot is the one thing that can be drawn
    // and the call count below is exact.
    auto& outer = panel.AddComponent<CanvasGroup>();
    GameObject& inner = MakeRect("Inner", panel, {300, 300});
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    GameObject& dot = MakeRect("Dot", inner, {50, 50});
    auto& image = dot.AddComponent<Image>();

    struct Case {
        const char* name;
        float colorAlpha, ownAlpha, outerAlpha, innerAlpha;
        bool innerEnabled;
        float expected;
    };
    // The factors multiply: in "group chain" 0.8 × 0.5 × 0.5 × 0.5 = 0.1. A disabled group counts
    // as 1, so 0.5 × 0.2 becomes 0.5.
    const Case cases[] = {
        {"all opaque", 1, 1, 1, 1, true, 1},
        {"colour alpha", .8f, 1, 1, 1, true, .8f},
        {"own alpha", 1, .5f, 1, 1, true, .5f},
        {"group chain", .8f, .5f, .5f, .5f, true, .1f},
        {"disabled group ignored", 1, 1, .5f, .2f, false, .5f},
        {"faded out", 1, 1, 0, 1, true, 0},
    };
    for (const Case& c : cases) {
        image.color = {1, 1, 1, c.colorAlpha};
        // The graphic's own alpha is kept apart from its colour's alpha, so fading an element does
        // not overwrite the authored colour.
        image.SetAlpha(c.ownAlpha);
        outer.alpha = c.outerAlpha;
        innerGroup.alpha = c.innerAlpha;
        innerGroup.setEnabled(c.innerEnabled);
        EXPECT_NEAR(image.effectiveAlpha(), c.expected, kTol) << c.name;
        RecordingSurface surface;
        ui->DrawScreen(surface);
        // At zero the draw call itself must be missing; a call with alpha 0 would fail.
        if (c.expected <= 0) {
            EXPECT_TRUE(surface.calls.empty()) << c.name << ": nothing drawn when fully transparent";
        } else {
            ASSERT_EQ(surface.calls.size(), 1u) << c.name;
            EXPECT_NEAR(surface.calls[0].color.a, c.expected, kTol) << c.name;
        }
    }
}

TEST_F(UITest, ButtonTintsItsTargetWithoutChangingItsColor) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& button = MakeButton("Play", canvas, {200, 100}, {}, clicks);
    Image& image = *button.GetComponent<Image>();
    image.color = {0.5f, 1, 1, 1};
    auto drawn = [&] {
        RecordingSurface surface;
        ui->DrawScreen(surface);
        // at() throws when nothing was drawn, so a missing button fails the test instead of
        // reading past the end.
        return surface.calls.at(0).color;
    };
    EXPECT_EQ(drawn(), (Color{0.5f, 1, 1, 1}));
    ui->ProcessPointer(true, true, false, {270, 480});
    EXPECT_TRUE(button.isPressed());
    // A pressed button multiplies red, green and blue by 0.8 and leaves alpha alone: 0.5 becomes
    // 0.4.
    EXPECT_EQ(drawn(), (Color{0.4f, 0.8f, 0.8f, 1}));
    ui->ProcessPointer(false, true, false, {10, 10});  // dragged off: shown released
    EXPECT_EQ(drawn(), (Color{0.5f, 1, 1, 1}));
    // Ends the press outside the button, so the colour read next comes from interactable alone and
    // the counter must stay 0.
    ui->ProcessPointer(false, false, true, {10, 10});
    button.interactable = false;
    // A disabled button multiplies the colour by 0.6 and the alpha by 0.5: 0.5 becomes 0.3, and 1
    // becomes 0.6.
    EXPECT_EQ(drawn(), (Color{0.3f, 0.6f, 0.6f, 0.5f}));
    // The tint exists only while drawing. Written into the image it would pile up with each change
    // of state.
    EXPECT_EQ(image.color, (Color{0.5f, 1, 1, 1}));
    EXPECT_EQ(clicks, 0);
}

// ---- the button rules --------------------------------------------------------------------

struct PointerStep {
    // A tap shorter than a frame has down and up in one step with held false; the system must
    // treat it as a press followed by a release.
    bool down, held, up;
    Vector2 position;
};

TEST_F(UITest, ButtonFiresOnlyWhenPressedAndReleasedInside) {
    // The button covers (170, 430)..(370, 530); edge lies one pixel inside its top-right corner.
    const Vector2 in{270, 480}, edge{369, 529}, out{50, 50};
    struct Case {
        const char* name;
        bool interactable, active;
        std::vector<PointerStep> steps;
        int expectedClicks;
    };
    // What counts is where the press began and where it ended. The pointer may leave in between,
    // but a press that began outside never becomes a click, even if it is released on the button.
    const std::vector<Case> cases = {
        {"down and up inside", true, true, {{true, true, false, in}, {false, true, false, in}, {false, false, true, in}}, 1},
        {"tap within one frame", true, true, {{true, false, true, edge}}, 1},
        {"dragged out and back", true, true, {{true, true, false, in}, {false, true, false, out}, {false, false, true, in}}, 1},
        {"pressed outside, released inside", true, true, {{true, true, false, out}, {false, true, false, in}, {false, false, true, in}}, 0},
        {"down inside, up outside", true, true, {{true, true, false, in}, {false, false, true, out}}, 0},
        {"not interactable", false, true, {{true, true, false, in}, {false, false, true, in}}, 0},
        {"inactive object", true, false, {{true, true, false, in}, {false, false, true, in}}, 0},
        {"two taps", true, true, {{true, false, true, in}, {true, false, true, in}}, 2},
    };
    GameObject& canvas = MakeCanvas();
    for (const Case& c : cases) {
        int clicks = 0;
        Button& b = MakeButton("Button", canvas, {200, 100}, {}, clicks);
        b.interactable = c.interactable;
        b.gameObject().SetActive(c.active);
        for (const PointerStep& s : c.steps) ui->ProcessPointer(s.down, s.held, s.up, s.position);
        EXPECT_EQ(clicks, c.expectedClicks) << c.name;
        // The sequences all end with a release, after which no button may stay remembered,
        // including in the rows where no click came.
        EXPECT_EQ(ui->pressedButton(), nullptr) << c.name;
        DestroyImmediate(&b.gameObject());
    }
}

TEST_F(UITest, ButtonMadeUninteractableWhilePressedDoesNotFire) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& b = MakeButton("Button", canvas, {200, 100}, {}, clicks);
    ui->ProcessPointer(true, true, false, {270, 480});
    b.interactable = false;
    ui->ProcessPointer(false, false, true, {270, 480});
    // Switched back on so that the second half tests deactivation by itself.
    b.interactable = true;
    ui->ProcessPointer(true, true, false, {270, 480});
    // Going inactive drops the press for good: the object is active again when the pointer is
    // released over it, and still nothing fires.
    b.gameObject().SetActive(false);
    b.gameObject().SetActive(true);
    ui->ProcessPointer(false, false, true, {270, 480});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UITest, OnlyTheTopmostElementUnderThePointerIsHit) {
    GameObject& high = MakeCanvas(1, "High");  // made first: sortingOrder, not creation, decides
    GameObject& low = MakeCanvas(0, "Low");
    // Sibling and Parent share one counter, since neither may be hit: each has another button over
    // it at the point tapped.
    int under = 0, over = 0, sibling = 0, onHigh = 0, child = 0;
    // In one canvas: a later sibling covers an earlier one where they overlap.
    MakeButton("Under", low, {200, 200}, {-50, 0}, under);
    // Under spans x 120..320 and Over 220..420. So 200 is on Under alone, 270 on both and 330 on
    // Over alone, which is why Over expects two clicks.
    MakeButton("Over", low, {200, 200}, {50, 0}, over);
    // A button drawn under a higher canvas's button.
    MakeButton("Sibling", low, {100, 100}, {0, 300}, sibling);
    MakeButton("OnHigh", high, {100, 100}, {0, 300}, onHigh);
    // A button's own child button.
    Button& parent = MakeButton("Parent", low, {200, 100}, {0, -300}, sibling);
    // The tap at (270, 180) lies inside both parent and child; only the child may fire, and the
    // click must not go on to the parent as well.
    MakeButton("Child", parent.gameObject(), {50, 50}, {0, 0}, child);

    Tap({200, 480});  // only Under
    Tap({270, 480});  // both: Over is on top
    Tap({330, 480});  // only Over
    Tap({270, 780});  // OnHigh's canvas sorts later
    Tap({270, 180});  // Child is drawn after its parent
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 2);
    EXPECT_EQ(onHigh, 1);
    EXPECT_EQ(sibling, 0);
    EXPECT_EQ(child, 1);
}

TEST_F(UITest, GraphicsAboveAButtonBlockItUnlessTheyArePartOfIt) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& button = MakeButton("Play", canvas, {200, 100}, {}, clicks);
    // A label inside the button hands the pointer to it, but not beyond the button's own rectangle.
    GameObject& label = MakeRect("Label", button.gameObject(), {300, 50});
    // The label is 300 wide and spans x 120..420, sticking out 50 on either side of the button's
    // 170..370.
    label.AddComponent<Text>().text = "Play";
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    // This point is on the label but outside the button, so it counts as over the UI without
    // clicking.
    Tap({400, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ui->PointerOverUI({400, 480}));

    // A dimming panel over everything takes the pointer, unless it lets raycasts through.
    GameObject& dim = MakeRect("Dim", canvas, {540, 960});
    // Added last, the panel lies over the button without being its child, so it takes the pointer
    // for itself.
    auto& dimImage = dim.AddComponent<Image>();
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    dimImage.raycastTarget = false;
    Tap({270, 480});
    EXPECT_EQ(clicks, 2);
    // Restored first, so that the next tap can pass only because of the group.
    dimImage.raycastTarget = true;
    dim.AddComponent<CanvasGroup>().blocksRaycasts = false;
    Tap({270, 480});
    EXPECT_EQ(clicks, 3);
    // Only the dimming panel covers this point, and it lets the pointer through, so nothing is
    // hit.
    EXPECT_FALSE(ui->PointerOverUI({20, 20}));
}

TEST_F(UITest, CanvasGroupsAboveDisableTheirButtons) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeRect("Panel", canvas, {540, 960});
    auto& group = panel.AddComponent<CanvasGroup>();
    // A rectangle without a group stands between the group and the button, so the rule has to
    // reach past the direct parent.
    GameObject& inner = MakeRect("Inner", panel, {540, 960});
    int clicks = 0;
    Button& button = MakeButton("Play", inner, {200, 100}, {}, clicks);
    struct Case {
        const char* name;
        bool interactable, blocks, enabled;
        int expectedClicks;
        bool buttonInteractable;
    };
    // Two different refusals: a group that is not interactable turns the button off, while one
    // that does not block raycasts leaves IsInteractable true and merely hides the button from the
    // pointer. A disabled group does neither, though both its flags are false.
    const Case cases[] = {
        {"open group", true, true, true, 1, true},
        {"not interactable", false, true, true, 0, false},
        {"not blocking raycasts", true, false, true, 0, true},
        {"disabled group", false, false, false, 1, true},
    };
    for (const Case& c : cases) {
        clicks = 0;
        group.interactable = c.interactable;
        group.blocksRaycasts = c.blocks;
        group.setEnabled(c.enabled);
        Tap({270, 480});
        EXPECT_EQ(clicks, c.expectedClicks) << c.name;
        EXPECT_EQ(button.IsInteractable(), c.buttonInteractable) << c.name;
    }
}

// Checks the whole path of a click: injected mouse events, a frame of the engine, the binding from
// data, the listener from code, and only then the components' Update.
TEST_F(UITest, ClickRunsBindingsThenListenersAtTheStartOfTheFrame) {
    // The old engine is destroyed before the new one is built. With the assignment alone the new
    // one would be constructed while the old still lived.
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->AddModule(std::make_unique<InputModule>());
    engine->AddModule(std::make_unique<UISystem>());
    ui = engine->module<UISystem>();
    GameObject& canvas = MakeCanvas();
    std::vector<std::string> journal;
    auto& probe = canvas.AddComponent<ClickProbe>();
    probe.journal = &journal;
    canvas.AddComponent<UpdateProbe>().journal = &journal;
    GameObject& play = MakeRect("Play", canvas, {200, 100});
    // This button gets no Image and still takes the click, so hitting it rests on its rectangle,
    // not on a graphic.
    auto& button = play.AddComponent<Button>();
    MethodBinding binding;
    binding.target = &canvas;
    // Component and method are found by name on the target object, as they would be from a scene
    // file.
    binding.component = "ClickProbe";
    binding.method = "OnPlay";
    button.onClick.bindings.push_back(binding);
    button.onClick.Connect(button, [&] { journal.push_back("listener"); });

    engine->Frame(1.0 / 60);
    // Drops the update noted by the first frame, so that the journal starts with the mouse events.
    journal.clear();
    auto* input = engine->module<InputModule>();
    input->Inject(InputEvent::MouseDown({270, 480}));
    engine->Frame(1.0 / 60);
    input->Inject(InputEvent::MouseUp({270, 480}));
    engine->Frame(1.0 / 60);
    // The first "update" belongs to the frame of the press, which fires nothing. The rest is the
    // frame of the release: the click is handed out before that frame's Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"update", "binding", "listener", "update"}));
    EXPECT_EQ(probe.clicks, 1);
}

// ---- scene data --------------------------------------------------------------------------

TEST_F(UITest, SceneBindingsCallTheBoundMethod) {
    engine->scenes().LoadFile(Fixture("scenes/menu.json"));
    auto* probe = GameObject::Find("MainMenu")->GetComponent<ClickProbe>();
    auto* button = GameObject::Find("PlayButton")->GetComponent<Button>();
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(button, nullptr);
    // The scene file's button must end up tinting the image on its own object.
    EXPECT_EQ(button->tintedGraphic(), GameObject::Find("PlayButton")->GetComponent<Image>());
    ExpectRect(button->GetComponent<RectTransform>()->screenRect(), {150, 340, 240, 80}, "play button");
    // The label covers the button and passes the pointer on.
    Tap({270, 380});
    EXPECT_EQ(probe->clicks, 1);
    // The button ends at y 420, so this tap lies above it and the count must not move.
    Tap({270, 480});
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(UITest, BrokenUIDataNamesTheField) {
    struct Case {
        const char* file;
        // Pieces that must all appear in the message, in any order: where the object is, which
        // field is wrong and what value was given.
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"broken/missing_method.json", {"missing_method.json", "Canvas/Play", "field \"onClick[0]\"", "OnFly"}},
        {"broken/missing_sprite.json", {"Canvas/Logo", "field \"sprite\"", "sprites/logo.svg"}},
        {"broken/anchor_out_of_range.json", {"Canvas/Bar", "field \"anchorMax\""}},
        {"broken/bad_alignment.json", {"Canvas/Title", "field \"alignment\"", "\"Sideways\" is no TextAnchor", "\"MiddleCenter\""}},
    };
    for (const Case& c : cases) {
        try {
            engine->scenes().LoadFile(Fixture(c.file));
            // Reports the file and carries on with the others. Only DataError is caught, so
            // another type of exception fails the test.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const DataError& e) {
            for (const std::string& m : c.mentions)
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what() << " lacks " << m;
        }
    }
}

// ---- keyboard and pad focus ----------------------------------------------------------------

class FocusTest : public UITest {
public:
    // The UITest part is built first, so the engine exists by the time the canvas is made here.
    FocusTest() : screen(MakeCanvas()) {}
    Button& Add(const std::string& name, Vector2 size, Vector2 position) {
        Button& b = MakeButton(name, screen, size, position, clicks);
        // The map does not own the buttons. Whoever destroys them must clear it, and a repeated
        // name replaces the entry but leaves the older button on the screen.
        buttons[name] = &b;
        return b;
    }
    /// The main menu's buttons: two wide ones stacked, four round ones in a row below.
    void Menu() {
        // The order of these calls matters: a screen without a scope focuses its first button, and
        // the tests expect that to be Continue.
        Add("Continue", {320, 100}, {0, -100});
        Add("Play", {320, 100}, {0, -215});
        Add("Shop", {92, 92}, {-195, -335});
        Add("Reward", {92, 92}, {-65, -335});
        Add("Daily", {92, 92}, {65, -335});
        Add("Settings", {92, 92}, {195, -335});
    }
    /// The settings' rows: a wide button, a pair of small ones, a wide one, rows 72 apart.
    void Rows() {
        // Less and More lie 70 to either side of the centre line of Sound and Language, so moving
        // between the rows also tests a tie, which goes to Less.
        Add("Sound", {200, 60}, {105, 0});
        Add("Less", {60, 60}, {35, -72});
        Add("More", {60, 60}, {175, -72});
        Add("Language", {200, 60}, {105, -144});
    }
    std::string Focused() {
        Button* b = ui->focus().focused();
        return b ? b->gameObject().name : "(none)";
    }
    /// One frame of the keys: `key` goes down, the focus steps, the frame's flags clear.
    void Press(Key key) {
        // The key is released only after Step has seen it go down, and BeginFrame ends the frame
        // so that the next Press counts as a new one. No engine time passes here.
        input.Apply(InputEvent::KeyDown(key));
        ui->focus().Step(input);
        input.Apply(InputEvent::KeyUp(key));
        input.BeginFrame();
    }

    GameObject& screen;
    // Not a module of the engine: Press applies events to it and passes it to the focus directly,
    // so running an engine frame does not use up a key.
    InputModule input;
    std::map<std::string, Button*> buttons;
    int clicks = 0;
};

// Each case builds a layout, focuses one button, moves once and compares names. Where two buttons
// are equally near, the earlier one wins: from Play downwards, Reward at -65 and Daily at 65 tie,
// and Reward is expected.
TEST_F(FocusTest, ADirectionMovesToTheNearestButtonThatWayInLineFirst) {
    struct Case {
        // The layout is a pointer to the fixture's member function, so a row of the table can
        // choose between Menu and Rows.
        void (FocusTest::*layout)();
        const char* from;
        Vector2 direction;
        const char* expected;
    };
    const Vector2 up{0, 1}, down{0, -1}, left{-1, 0}, right{1, 0};
    const Case cases[] = {
        // Along the round buttons, never up to Play, which lies nearer but out of the row.
        {&FocusTest::Menu, "Reward", right, "Daily"},
        {&FocusTest::Menu, "Daily", left, "Reward"},
        {&FocusTest::Menu, "Shop", right, "Reward"},
        {&FocusTest::Menu, "Settings", right, "Settings"},  // nothing that way: it stays
        {&FocusTest::Menu, "Shop", left, "Shop"},
        // Up and down between the rows: the nearest row first, the nearest in it.
        {&FocusTest::Menu, "Play", down, "Reward"},
        {&FocusTest::Menu, "Play", up, "Continue"},
        {&FocusTest::Menu, "Continue", down, "Play"},
        {&FocusTest::Menu, "Daily", up, "Play"},
        {&FocusTest::Menu, "Settings", up, "Play"},
        {&FocusTest::Menu, "Continue", up, "Continue"},
        {&FocusTest::Menu, "Play", left, "Reward"},
        {&FocusTest::Rows, "Sound", down, "Less"},
        {&FocusTest::Rows, "Less", right, "More"},
        {&FocusTest::Rows, "More", down, "Language"},
        {&FocusTest::Rows, "Language", up, "Less"},
        {&FocusTest::Rows, "More", up, "Sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " by (" + std::to_string(c.direction.x) + ", " + std::to_string(c.direction.y) + ")");
        // Both layouts share one screen, so buttons left from the last case would still be
        // candidates for the next move.
        for (auto& [name, b] : buttons) DestroyImmediate(&b->gameObject());
        buttons.clear();
        (this->*c.layout)();
        ui->focus().SetScope(&screen);
        ui->focus().Focus(buttons.at(c.from));
        ui->focus().Move(c.direction);
        EXPECT_EQ(Focused(), c.expected);
        // Lets go of the screen before the next round destroys its buttons, so each case starts
        // with the focus unset.
        ui->focus().SetScope(nullptr);
    }
}

TEST_F(FocusTest, AScreenThatChoosesNoButtonIsDeafAtFirstAndPressesOnlyWhatADirectionPicked) {
    // A continue offer: its two buttons stacked below the middle of the screen.
    Button& watch = Add("Watch", {300, 100}, {0, -95});
    Add("Decline", {220, 68}, {0, -190});
    FocusScope& scope = screen.AddComponent<FocusScope>();
    // Without preselection the screen opens with nothing focused, and a confirming key has nothing
    // to press until a direction picks a button.
    scope.preselect = false;
    scope.quietSeconds = 0.5f;
    ui->focus().SetScope(&screen);
    // Deaf for half a second of real time: not even a direction picks a button.
    for (Key key : {Key::Space, Key::Down, Key::Return}) {
        // Three frames of 0.1 seconds make 0.3, still inside the quiet 0.5; the 0.25 added after
        // the loop brings it to 0.55, just past the end.
        engine->Frame(0.1);
        Press(key);
        EXPECT_EQ(Focused(), "(none)");
        EXPECT_TRUE(ui->focus().quiet());
    }
    engine->Frame(0.25);
    EXPECT_FALSE(ui->focus().quiet());
    // Both buttons lie straight below the middle of the screen, so of the four directions only
    // down finds one.
    for (Key key : {Key::Space, Key::Return, Key::Left, Key::Right, Key::Up}) {
        Press(key);
        EXPECT_EQ(Focused(), "(none)") << "nothing lies that way from the middle, and nothing is chosen for a press";
    }
    EXPECT_EQ(clicks, 0);
    Press(Key::Down);
    // From the middle, Watch is 95 away and Decline 190, so the nearer one is picked.
    EXPECT_EQ(ui->focus().focused(), &watch);
    Press(Key::Space);
    EXPECT_EQ(clicks, 1) << "a button the player chose presses";
}

TEST_F(FocusTest, AScreenWithoutAScopeGivesItsFirstButtonTheFocusAtOnce) {
    Menu();
    ui->focus().SetScope(&screen);
    EXPECT_FALSE(ui->focus().quiet());
    // The one key press must already find Continue focused; if it merely set the focus, the click
    // count would stay 0.
    Press(Key::Return);
    EXPECT_EQ(Focused(), "Continue");
    EXPECT_EQ(clicks, 1);
}

TEST_F(FocusTest, TheMarkFollowsTheButtonsShape) {
    struct Case {
        const char* name;
        Vector2 size;
        float roundness;
        bool cornersMarked;
    };
    // Roundness 1 rounds the ends fully, which for the square size is a circle and for 300 × 100 a
    // pill; only roundness 0 leaves corners for the mark to fill.
    const Case cases[] = {
        {"a round button", {92, 92}, 1, false},
        {"a pill", {300, 100}, 1, false},
        {"a square-cornered button", {92, 92}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button& b = Add(c.name, c.size, {0, 0});
        b.roundness = c.roundness;
        ui->focus().SetScope(&screen);
        ui->focus().Focus(&b);
        Press(Key::Up);  // the keys in use: the mark shows
        ASSERT_EQ(ui->focus().focused(), &b);
        RecordingSurface surface;
        ui->focus().Draw(surface);
        // Asks whether any recorded fill covers a point. Left and top edges belong to a fill,
        // right and bottom ones do not, so the probe needs no knowledge of how many pieces the
        // mark is made of.
        auto marked = [&](float x, float y) {
            for (const RecordingSurface::Call& call : surface.calls)
                if (call.what == "fill" && x >= call.rect.x && x < call.rect.x + call.rect.width && y >= call.rect.y &&
                    y < call.rect.y + call.rect.height)
                    return true;
            return false;
        };
        // The button spans its size about the screen's middle; the mark lies 2 to 6 pixels out.
        const float left = 270 - c.size.x / 2, top = 480 - c.size.y / 2, right = 270 + c.size.x / 2, bottom = 480 + c.size.y / 2;
        // Four pixels out is the middle of the band. For the 92 × 92 button the top is 434, so the
        // point is y 430.
        EXPECT_TRUE(marked(270, top - 4)) << "above the middle";
        EXPECT_TRUE(marked(270, bottom + 4)) << "below the middle";
        EXPECT_TRUE(marked(left - 4, 480)) << "left of the middle";
        EXPECT_TRUE(marked(right + 4, 480)) << "right of the middle";
        EXPECT_FALSE(marked(270, 480)) << "nothing over the button";
        EXPECT_FALSE(marked(270, top - 1)) << "a gap between the button and the mark";
        // Three pixels out both ways is inside a square band but well off a round one: for the
        // circle of radius 46 the point is about 69 from the centre, and the mark ends at 52.
        for (Vector2 corner : {Vector2{left - 3, top - 3}, Vector2{right + 3, top - 3}, Vector2{left - 3, bottom + 3},
                               Vector2{right + 3, bottom + 3}})
            EXPECT_EQ(marked(corner.x, corner.y), c.cornersMarked) << "at the corner " << corner.x << ", " << corner.y;
        DestroyImmediate(&b.gameObject());
        buttons.clear();
    }
}

// ---- with the real renderer --------------------------------------------------------------

class UIPixelTest : public UITest {
protected:
    /// Replaces the fixture's engine with one that has a headless renderer, added before or
    /// after the UI system.
    void UseRenderer(bool rendererFirst = true) {
        // Destroys the old engine before the new one is built, so the two never overlap. Objects
        // made earlier belong to the old one, so call this before creating any.
        engine.reset();
        engine = std::make_unique<Engine>();
        if (rendererFirst) engine->AddModule(Renderer::CreateHeadless());
        engine->AddModule(std::make_unique<UISystem>());
        if (!rendererFirst) engine->AddModule(Renderer::CreateHeadless());
        // The fixture's pointer still refers to the destroyed system until this line.
        ui = engine->module<UISystem>();
    }
    Bitmap Render() {
        // Pixels can be read only after something was drawn, so a whole frame runs first.
        engine->Frame(1.0 / 60);
        return engine->module<Renderer>()->ReadPixels();
    }
};

TEST_F(UIPixelTest, HalfTransparentWhiteOverBlackReadsHalfGrey) {
    UseRenderer();
    GameObject& canvas = MakeCanvas();
    GameObject& square = MakeRect("Square", canvas, {200, 200});
    auto& image = square.AddComponent<Image>();
    image.SetAlpha(0.5f);
    Bitmap frame = Render();
    ASSERT_EQ(frame.width, 540);
    // GetPixel counts from the top left. The square spans x 170..370 and y 380..580, so the first
    // point is its centre and the second is background.
    Color inside = frame.GetPixel(270, 480), outside = frame.GetPixel(20, 20);
    // White at half opacity over black is 255 × 0.5 = 127.5; the margin of 2 leaves room for
    // rounding to whole byte values.
    EXPECT_NEAR(inside.r * 255, 127.5f, 2.0f);
    EXPECT_NEAR(inside.g * 255, 127.5f, 2.0f);
    EXPECT_NEAR(outside.r, 0, 1e-6f);
}

TEST_F(UIPixelTest, ChineseTextDrawsGlyphs) {
    UseRenderer();
    GameObject& canvas = MakeCanvas();
    // 200 above the middle is y 680 from the bottom, which is 280 from the top.
    GameObject& label = MakeRect("Label", canvas, {400, 100}, {0, 200});
    auto& text = label.AddComponent<Text>();
    text.text = "开始游戏";
    text.fontSize = 48;
    Bitmap frame = Render();
    // The label covers x 70..470 and, from the top, y 230..330.
    int lit = 0, litOutside = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            // Counts a pixel from half brightness up, so the faint edges of smoothed glyphs are
            // left out.
            bool on = frame.GetPixel(x, y).r > 0.5f;
            bool inRect = x >= 70 && x < 470 && y >= 230 && y < 330;
            (inRect ? lit : litOutside) += on ? 1 : 0;
        }
    // A lower bound that shows glyphs were drawn, not an exact count, which would change with the
    // font.
    EXPECT_GT(lit, 200) << "glyph pixels inside the label";
    EXPECT_EQ(litOutside, 0);
}

TEST_F(UIPixelTest, MenuSceneDrawsItsSpriteButtonAndTintsItWhilePressed) {
    UseRenderer(false);
    engine->scenes().LoadFile(Fixture("scenes/menu.json"));
    // Button (150, 340)..(390, 420) bottom-left: from the top, rows 540..620. Sample off the label text.
    Color normal = Render().GetPixel(160, 550);
    // The sample is 410 from the bottom, inside the button's 340..420.
    EXPECT_NEAR(normal.r, 0x30 / 255.0f, 0.02f);
    EXPECT_NEAR(normal.b, 1.0f, 0.02f);
    // This system is new and does not have the fixture's setting. It is switched off before the
    // press, so that the frame drawn next keeps the pointer state given by hand.
    ui->readsInput = false;
    ui->ProcessPointer(true, true, false, {270, 380});
    Color pressed = Render().GetPixel(160, 550);
    // The pressed tint again: blue 1.0 × 0.8.
    EXPECT_NEAR(pressed.b, 0.8f, 0.02f);
}

TEST_F(UIPixelTest, ModulesTornDownOneByOneSeeOnlyTheLiveOnes) {
    // The UI system unregisters from the renderer in its destructor only while the renderer exists.
    struct Probe : EngineModule {
        std::vector<const EngineModule*>* seen = nullptr;
        // Asks the engine, in the middle of its teardown, which Probe it still knows;
        // Engine::current() must therefore stay valid until the last module is gone.
        ~Probe() override { seen->push_back(Engine::current()->module<Probe>()); }
    };
    std::vector<const EngineModule*> seen;
    engine.reset();
    engine = std::make_unique<Engine>();
    auto a = std::make_unique<Probe>(), b = std::make_unique<Probe>();
    // Must be set before the engine takes the probes, since the destructor writes through it
    // without a check.
    a->seen = b->seen = &seen;
    // Kept only to be compared as an address; the object is gone by the time of the check.
    const Probe* second = b.get();
    engine->AddModule(std::move(a));
    engine->AddModule(std::move(b));
    engine.reset();
    // The first probe goes first and still finds the second; the second finds nothing, not even
    // itself.
    EXPECT_EQ(seen, (std::vector<const EngineModule*>{second, nullptr}));

    // Either module may be torn down first, so both orders are tried.
    for (bool rendererFirst : {true, false}) {
        UseRenderer(rendererFirst);
        MakeRect("Square", MakeCanvas(), {10, 10}).AddComponent<Image>();
        // Draws one frame, so the teardown happens after the UI system and the renderer have
        // really worked together. There is no expectation after it: the test passes if the
        // teardown runs through.
        Render();
        engine.reset();
    }
}

}  // namespace
}  // namespace bs::test
