// Screens that move: the canvas's orders over a small fixture screen, each kind's end points,
// the resting states after switching off, and broken effect lists.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>

#include "../platform/temp_folder.h"
#include "gui_effects/elastic_spawn_from_side.h"
#include "gui_effects/enlarge.h"
#include "gui_effects/fade_in.h"
#include "gui_effects/fade_out.h"
#include "gui_effects/gui_canvas.h"
#include "gui_effects/gui_element.h"
#include "gui_effects/move_off_screen.h"
#include "gui_effects/pulsate.h"
#include "gui_effects/spawn_from_side.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

constexpr float kTol = 1e-4f;
const std::string kFixture = std::string(BRICKSHOT_TEST_DIR) + "/fixtures/gui_effects/screen.json";

class GUIEffectsTest : public ::testing::Test {
protected:
    GUIEffectsTest() {
        Log::SetMinimumLevel(LogLevel::error);
        engine = std::make_unique<Engine>();
        engine->AddModule(std::make_unique<UISystem>());
        scene_ = &engine->scenes().LoadFile(kFixture);
    }
    ~GUIEffectsTest() override {
        engine.reset();
        Log::SetMinimumLevel(LogLevel::info);
    }

    GameObject& At(const std::string& path) {
        GameObject* o = scene_->Find("Canvas/Screen" + (path.empty() ? "" : "/" + path));
        if (!o) throw std::runtime_error("no object \"" + path + "\" in the fixture");
        return *o;
    }
    template <class T> T& Get(const std::string& path) {
        T* c = At(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no " + T::StaticType().name + " on \"" + path + "\"");
        return *c;
    }
    GUICanvas& canvas() { return Get<GUICanvas>(""); }
    Vector2 Pos(const std::string& path) { return Get<RectTransform>(path).anchoredPosition; }
    float Alpha(const std::string& path) { return Get<Image>(path).GetAlpha(); }
    float ScaleX(const std::string& path) { return At(path).transform.localScale().x; }
    void Show() { At("").SetActive(true); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
        return done();
    }

    std::unique_ptr<Engine> engine;

    Scene& scene() { return *scene_; }

private:
    Scene* scene_ = nullptr;
};

TEST_F(GUIEffectsTest, SpawnEffectsStartOneAfterAnotherEachOneFrameAfterThePrevious) {
    Show();
    auto& fadeIn = Get<FadeIn>("Pair");
    auto& enlarge = Get<Enlarge>("Pair");
    EXPECT_FLOAT_EQ(Alpha("Pair"), 0.0f) << "a fade-in rests invisible";
    EXPECT_FLOAT_EQ(ScaleX("Pair"), 0.0f) << "an enlargement rests at scale 0 once shown";

    Frames(1);
    EXPECT_TRUE(fadeIn.isExecuting());
    EXPECT_FALSE(enlarge.isExecuting()) << "the second effect waits for the first one's start routine";
    Frames(1);
    EXPECT_TRUE(fadeIn.isExecuting()) << "the fade goes on while the next effect starts";
    EXPECT_TRUE(enlarge.isExecuting()) << "the next effect starts one frame after the previous one";
    EXPECT_FALSE(canvas().spawnEnded());
    Frames(2);
    EXPECT_EQ(canvas().guiElements().size(), 8u) << "the switched-off element is not gathered";
}

TEST_F(GUIEffectsTest, AnElementWaitsItsOwnDelayBeforeItsFirstEffect) {
    Show();
    auto& fade = Get<FadeIn>("Late");
    Frames(27);  // 0.45 s of its 0.5
    EXPECT_FALSE(fade.isExecuting());
    EXPECT_FLOAT_EQ(Alpha("Late"), 0.0f);
    Frames(6);
    EXPECT_TRUE(fade.isExecuting()) << "started once its 0.5 s were up";
}

TEST_F(GUIEffectsTest, ActivatingAnOffCanvasSpawnsEveryElementTwiceAnOnOneOnce) {
    const size_t elements = canvas().guiElements().size();
    canvas().activateCanvas();
    EXPECT_EQ(canvas().spawnRoutines(), 2 * elements) << "once by the enable step, once by the activation";
    Frames(3);
    canvas().activateCanvas();
    EXPECT_EQ(canvas().spawnRoutines(), elements);
}

// A gathered element its screen keeps switched off (one of two buttons that take turns) neither
// comes in nor goes, and asks for no routine on its switched-off object; switched on again, it
// comes in with the screen.
TEST_F(GUIEffectsTest, AnElementSwitchedOffWithItsScreenUpNeitherComesInNorGoes) {
    const size_t elements = canvas().guiElements().size();
    At("Slide").SetActive(false);
    Log::SetMinimumLevel(LogLevel::warning);
    ::testing::internal::CaptureStderr();
    Show();
    EXPECT_EQ(canvas().spawnRoutines(), elements - 1);
    Frames(40);
    canvas().deactivateCanvas();
    Frames(2);
    EXPECT_FALSE(Get<MoveOffScreen>("Slide").isExecuting());
    const std::string log = ::testing::internal::GetCapturedStderr();
    Log::SetMinimumLevel(LogLevel::error);
    EXPECT_EQ(log.find("routine not started"), std::string::npos) << log;
    Frames(60);
    At("Slide").SetActive(true);
    Show();
    EXPECT_EQ(canvas().spawnRoutines(), elements);
}

TEST_F(GUIEffectsTest, SwitchingTheCanvasOnFreezesADisappearanceStartedWhileItWasOff) {
    Show();
    Frames(60);
    At("").SetActive(false);
    // Late's exit moves an object outside the screen, which keeps running while the screen is off.
    auto& outside = *scene().Find("Canvas/Outside")->GetComponent<MoveOffScreen>();
    Get<GUIElement>("Late").disappear();
    Frames(2);
    ASSERT_TRUE(outside.isExecuting());
    Show();
    EXPECT_FALSE(outside.isExecuting()) << "the enable step stops every element's disappear effects";
}

TEST_F(GUIEffectsTest, SpawnFromSideComesInAtItsSpeedAndGoesBackAtTheOther) {
    Show();
    std::vector<float> steps;
    float last = Pos("Slide").y;
    for (int i = 0; i < 120 && !Get<SpawnFromSide>("Slide").isFinished(); ++i) {
        Frames(1);
        if (Pos("Slide").y != last) steps.push_back(Pos("Slide").y - last);
        last = Pos("Slide").y;
    }
    ASSERT_GT(steps.size(), 4u);
    // After the jump off screen: 400 units per second on the way in (down), 100 on the way
    // back up from the overshoot.
    EXPECT_NEAR(steps[1], -400.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(steps[steps.size() - 2], 100.0f / 60.0f, 1e-3f);
}

TEST(GUIEffectOpacity, AFadeInEndsAtTheOpacityItsElementWasMadeWith) {
    Engine engine;
    GameObject& screen = GameObject::Create("Screen");
    screen.SetActive(false);
    GameObject& item = GameObject::Create("Item", &screen);
    item.AddComponent<RectTransform>();
    item.AddComponent<Image>().SetAlpha(0.5f);
    auto& fade = item.AddComponent<FadeIn>();
    fade.animationVelocity = 2;
    item.AddComponent<GUIElement>().spawnEffects = {Ref<GUIEffect>(&fade)};
    screen.AddComponent<GUICanvas>();
    screen.SetActive(true);
    float highest = 0;
    for (int i = 0; i < 90; ++i) {
        engine.Frame(1.0 / 60.0);
        highest = std::max(highest, item.GetComponent<Image>()->GetAlpha());
    }
    EXPECT_FLOAT_EQ(item.GetComponent<Image>()->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(highest, 0.5f) << "never past the opacity it was made with";
}

TEST_F(GUIEffectsTest, ElasticSlideHoldsBackTheNextEffectUntilItHasLanded) {
    Show();
    auto& elastic = Get<ElasticSpawnFromSide>("Elastic");
    auto& fadeIn = Get<FadeIn>("Elastic");
    Frames(1);
    EXPECT_FLOAT_EQ(Pos("Elastic").x, 600.0f) << "placed at its start point";
    float lowest = 1e9f;
    int frames = 0;
    while (!(Pos("Elastic") == elastic.finalPosition) && frames++ < 300) {
        EXPECT_FALSE(fadeIn.isExecuting()) << "frame " << frames;
        lowest = std::min(lowest, Pos("Elastic").x);
        Frames(1);
    }
    ASSERT_LT(frames, 300) << "never landed";
    EXPECT_LT(lowest, 0.0f) << "the pull carries it past its resting place before it springs back";
    EXPECT_TRUE(RunUntil([&] { return fadeIn.isExecuting(); }, 3));
}

TEST_F(GUIEffectsTest, DeactivationFreezesSpawnsPlaysDisappearancesAndSwitchesOffAfterItsWait) {
    Show();
    Frames(4);
    auto& enlarge = Get<Enlarge>("Pair");
    auto& slide = Get<SpawnFromSide>("Slide");
    auto& leave = Get<MoveOffScreen>("Slide");
    ASSERT_TRUE(enlarge.isExecuting());
    float frozenScale = ScaleX("Pair");
    EXPECT_TRUE(Get<Button>("Button").IsInteractable());

    canvas().deactivateCanvas();
    EXPECT_FALSE(Get<Button>("Button").IsInteractable()) << "buttons go dead at once";
    EXPECT_FALSE(enlarge.isExecuting());
    EXPECT_FALSE(slide.isExecuting());
    EXPECT_TRUE(leave.isExecuting()) << "disappear effects start together";
    EXPECT_FLOAT_EQ(Alpha("Button"), 0.0f) << "an element without disappear effects is hidden at once";

    Frames(20);
    EXPECT_FLOAT_EQ(ScaleX("Pair"), frozenScale) << "a frozen spawn stays where it stopped";
    EXPECT_TRUE(At("").activeSelf());
    Frames(14);
    EXPECT_FALSE(At("").activeSelf()) << "switched off 0.5 s after the deactivation";

    Show();
    EXPECT_TRUE(Get<Button>("Button").IsInteractable()) << "spawning again makes the buttons live";
}

TEST_F(GUIEffectsTest, ActivatingDuringADeactivationWaitDoesNotCancelIt) {
    Show();
    Frames(40);
    Get<Button>("Button").Click();  // bound to the canvas's deactivateCanvas in the fixture
    EXPECT_FALSE(Get<Button>("Button").IsInteractable());
    Frames(12);
    canvas().activateCanvas();
    EXPECT_TRUE(Get<Button>("Button").IsInteractable()) << "spawning again makes the buttons live";
    Frames(12);
    EXPECT_TRUE(At("").activeSelf());
    Frames(10);
    EXPECT_FALSE(At("").activeSelf()) << "the earlier deactivation still switches the canvas off";
}

TEST_F(GUIEffectsTest, SwitchingOffReturnsEveryKindToItsRestingState) {
    Show();
    Frames(240);
    ASSERT_TRUE(canvas().spawnEnded());
    At("").SetActive(false);

    struct Resting {
        const char* what;
        std::function<bool()> holds;
    };
    std::vector<Resting> cases = {
        {"FadeIn invisible", [&] { return Alpha("Elastic") == 0.0f; }},
        {"FadeOut back at its opacity", [&] { return Alpha("Fader") == 1.0f; }},
        {"MoveOffScreen, reset after the spawn kind, back at its place",
         [&] { return Pos("Slide") == Vector2(120, -200); }},
        {"ElasticSpawnFromSide left where it landed", [&] { return Pos("Elastic") == Vector2(0, 0); }},
        {"Pulsate keeps its scale, not executing",
         [&] { return ScaleX("Pulse") >= 1.0f && !Get<Pulsate>("Pulse").isExecuting(); }},
        {"no effect executing", [&] {
             for (GUIEffect* e : At("").GetComponentsInChildren<GUIEffect>(true))
                 if (e->isExecuting()) return false;
             return true;
         }},
    };
    for (const Resting& c : cases) EXPECT_TRUE(c.holds()) << c.what;

    Show();
    EXPECT_FLOAT_EQ(ScaleX("Pair"), 0.0f) << "Enlarge rests at scale 0 once shown again";
    Frames(1);
    EXPECT_NEAR(Pos("Slide").x, 120.0f, kTol);
    EXPECT_NEAR(Pos("Slide").y, 480.0f + 20.0f, kTol) << "SpawnFromSide waits just above the top edge";
}

// Each kind alone, run to its end point.
struct EndPoint {
    const char* path;
    std::function<bool(GUIEffectsTest&)> ended;
};

TEST_F(GUIEffectsTest, EveryKindEndsOnItsEndPoint) {
    Show();
    float lowestSlide = 1e9f, peakScale = 0, peakPulse = 0, lowestPulse = 1e9f;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        lowestSlide = std::min(lowestSlide, Pos("Slide").y);
        peakScale = std::max(peakScale, ScaleX("Pair"));
        if (i > 120) {
            peakPulse = std::max(peakPulse, ScaleX("Pulse"));
            lowestPulse = std::min(lowestPulse, ScaleX("Pulse"));
        }
    }
    EXPECT_FLOAT_EQ(Alpha("Pair"), 1.0f) << "FadeIn at its opacity";
    EXPECT_FLOAT_EQ(Alpha("Fader"), 0.0f) << "FadeOut at 0";
    EXPECT_FLOAT_EQ(ScaleX("Pair"), 1.0f) << "Enlarge back at its size";
    EXPECT_NEAR(peakScale, 1.2f, kTol) << "after passing size + offset";
    EXPECT_TRUE(Get<Enlarge>("Pair").isFinished());
    EXPECT_TRUE(Pos("Slide") == Vector2(120, -200)) << "SpawnFromSide on its place";
    EXPECT_NEAR(lowestSlide, -220.0f, kTol) << "after overshooting by 20 downwards";
    EXPECT_TRUE(Get<SpawnFromSide>("Slide").isFinished());
    EXPECT_TRUE(Get<Pulsate>("Pulse").isExecuting()) << "Pulsate never ends";
    EXPECT_NEAR(peakPulse, 1.1f, kTol);
    EXPECT_NEAR(lowestPulse, 1.0f, 0.04f);

    canvas().deactivateCanvas();
    Frames(25);
    MoveOffScreen& leave = Get<MoveOffScreen>("Slide");
    EXPECT_TRUE(leave.isFinished());
    EXPECT_NEAR(Pos("Slide").y, 480.0f + 20.0f, kTol) << "MoveOffScreen just above the top edge";
    EXPECT_NEAR(Pos("Slide").x, 120.0f, kTol) << "straight up from its place, not towards the centre line";
}

TEST_F(GUIEffectsTest, ElasticKindInADisappearListMovesWithoutBeingInitialised) {
    Show();
    Frames(10);
    ASSERT_TRUE(Pos("Leaver") == Vector2(-100, 100));
    canvas().deactivateCanvas();
    for (int i = 0; i < 25; ++i) {
        Frames(1);
        ASSERT_FALSE(std::isnan(Pos("Leaver").x) || std::isnan(Pos("Leaver").y)) << "frame " << i;
    }
    EXPECT_LT(Pos("Leaver").x, -100.0f) << "it leaves towards its pull point";
}

TEST_F(GUIEffectsTest, ElasticKindStartingOnItsPullPointSkipsThePullAndNeverWritesNaN) {
    auto& elastic = Get<ElasticSpawnFromSide>("Elastic");
    elastic.startPoint = elastic.pointToReachWhenResistanceEqualPower;
    Show();
    int frames = 0;
    while (!(Pos("Elastic") == elastic.finalPosition) && frames++ < 120) {
        Frames(1);
        ASSERT_FALSE(std::isnan(Pos("Elastic").x)) << "frame " << frames;
    }
    EXPECT_LT(frames, 120) << "the return phase still brings it home";
    EXPECT_FLOAT_EQ(elastic.distanceToCover, 0.0f);
}

// Loads a screen whose "Title" carries `components`; the load must stop with a message naming
// the file, the object and each of `says`.
void ExpectBrokenTitle(const std::string& components, const std::vector<std::string>& says) {
    SCOPED_TRACE(components);
    Log::SetMinimumLevel(LogLevel::error);
    TempFolder folder;
    auto file = folder.path() / "broken.json";
    std::ofstream(file) << R"({"objects": [{"name": "Screen", "components": [{"type": "GUICanvas"}], "children": [
        {"name": "Title", "components": [)" << components << "]}]}]}";
    Engine engine;
    try {
        engine.scenes().LoadFile(file);
        ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("broken.json"), std::string::npos) << what;
        EXPECT_NE(what.find("Screen/Title"), std::string::npos) << what;
        for (const std::string& part : says) EXPECT_NE(what.find(part), std::string::npos) << what;
    }
    Log::SetMinimumLevel(LogLevel::info);
}

TEST(GUIEffectData, AnEffectEntryThatRefersToNothingIsBrokenData) {
    struct Case {
        const char* entry;
        const char* says;
    };
    const Case cases[] = {
        {R"("./Nowhere")", "no object"},
        {R"({"object": ".", "type": "Pulsate"})", "has no Pulsate"},
        {R"(null)", "refers to nothing"},
        {R"({"object": ".", "type": "Image"})", "not a kind of GUIEffect"},
    };
    for (const Case& c : cases)
        ExpectBrokenTitle(std::string(R"({"type": "RectTransform"}, {"type": "FadeIn"},
            {"type": "GUIElement", "spawnEffects": [{"object": ".", "type": "FadeIn"}, )") + c.entry + "]}",
                          {"spawnEffects[1]", c.says});
}

TEST(GUIEffectData, AMotionWithoutARectangleOrWithANegativeWaitIsBrokenData) {
    struct Case {
        const char* components;
        const char* field;
        const char* says;
    };
    const Case cases[] = {
        {R"({"type": "Image"}, {"type": "SpawnFromSide"})", "rect", "no RectTransform"},
        {R"({"type": "Image"}, {"type": "ElasticSpawnFromSide"})", "rect", "no RectTransform"},
        {R"({"type": "Text"}, {"type": "BouncingEffect"})", "rectTransform", "no RectTransform"},
        {R"({"type": "Image"}, {"type": "ShakingEffect", "shakingPower": 2, "shakingVelocity": 0.1})", "rectTransform",
         "no RectTransform"},
        {R"({"type": "RectTransform"}, {"type": "FadeIn", "secondsToWaitToStart": -1})", "secondsToWaitToStart",
         "must not be negative"},
    };
    for (const Case& c : cases) ExpectBrokenTitle(c.components, {c.field, c.says});
}

}  // namespace
}  // namespace bs::test
