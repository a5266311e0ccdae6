#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/data/data_error.h"
#include "platform/data/json.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/sdl/input_sdl_events.h"

namespace bs {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(BRICKSHOT_TEST_DIR) / "fixtures";

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        auto module = std::make_unique<InputModule>();
        input = module.get();
        engine.AddModule(std::move(module));
    }
    void Frame() { engine.Frame(1.0 / 60.0); }
    void Script(const char* text) { input->setScript(InputScript::Parse(text, "test.json")); }
    void RunToFrame(unsigned long long frame) {
        while (engine.frameCount() < frame) Frame();
    }

    Engine engine;
    InputModule* input = nullptr;
};

struct ButtonState {
    bool down, held, up;
};
ButtonState Primary() { return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)}; }

#define EXPECT_BUTTON(expectedDown, expectedHeld, expectedUp)   \
    do {                                                        \
        ButtonState s = Primary();                              \
        EXPECT_EQ(s.down, expectedDown) << "down";              \
        EXPECT_EQ(s.held, expectedHeld) << "held";              \
        EXPECT_EQ(s.up, expectedUp) << "up";                    \
    } while (false)

TEST_F(InputTest, PressAndReleaseInOneFrameReadsDownAndUpButNotHeld) {
    Script(R"([{"frame": 2, "type": "down", "x": 100, "y": 100},
               {"frame": 2, "type": "up", "x": 100, "y": 100}])");
    RunToFrame(1);
    EXPECT_BUTTON(false, false, false);
    RunToFrame(2);
    EXPECT_BUTTON(true, false, true);
    RunToFrame(3);
    EXPECT_BUTTON(false, false, false);
}

TEST_F(InputTest, DragHoldsBetweenDownAndUpAndFollowsThePointer) {
    input->setScript(InputScript::Load(kFixtures / "input_drag.json"));
    RunToFrame(2);
    EXPECT_BUTTON(true, true, false);
    EXPECT_EQ(Input::mousePosition(), Vector2(270, 300));
    RunToFrame(3);
    EXPECT_BUTTON(false, true, false);
    RunToFrame(4);
    EXPECT_BUTTON(false, true, false);
    EXPECT_EQ(Input::mousePosition(), Vector2(260, 200));
    RunToFrame(6);
    EXPECT_BUTTON(false, false, true);
    EXPECT_EQ(Input::mousePosition(), Vector2(250, 150));
    RunToFrame(7);
    EXPECT_BUTTON(false, false, false);
    EXPECT_FALSE(Input::GetKeyDown(Key::K));
    RunToFrame(8);
    EXPECT_TRUE(Input::GetKeyDown(Key::K));
    EXPECT_TRUE(Input::GetKeyUp(Key::K));
    EXPECT_FALSE(Input::GetKey(Key::K));
}

TEST_F(InputTest, KeyHeldFromKeydownToKeyup) {
    Script(R"([{"frame": 1, "type": "keydown", "key": "Space"},
               {"frame": 3, "type": "keyup", "key": "space"}])");
    RunToFrame(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    RunToFrame(2);
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    RunToFrame(3);
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(InputTest, InjectedEventsWaitForTheNextFrame) {
    Frame();
    input->Inject(InputEvent::MouseDown({10, 20}));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_BUTTON(true, true, false);
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
}

TEST_F(InputTest, WithMultiTouchOffASecondFingerIsIgnoredUntilItLifts) {
    using K = InputEvent::Kind;
    Input::setMultiTouchEnabled(false);
    EXPECT_FALSE(Input::multiTouchEnabled());
    input->Inject(InputEvent::Finger(K::PointerDown, 7, {100, 100}));
    input->Inject(InputEvent::Finger(K::PointerDown, 8, {400, 400}));
    input->Inject(InputEvent::Finger(K::PointerMove, 8, {410, 410}));
    Frame();
    EXPECT_BUTTON(true, true, false);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 100));

    // The first finger lifts while the ignored one stays down: it does not take over.
    input->Inject(InputEvent::Finger(K::PointerUp, 7, {120, 90}));
    input->Inject(InputEvent::Finger(K::PointerMove, 8, {420, 420}));
    Frame();
    EXPECT_BUTTON(false, false, true);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector2(120, 90));

    input->Inject(InputEvent::Finger(K::PointerUp, 8, {420, 420}));
    Frame();
    EXPECT_BUTTON(false, false, false);

    // A fresh finger after that is the primary pointer again.
    input->Inject(InputEvent::Finger(K::PointerDown, 9, {50, 60}));
    Frame();
    EXPECT_BUTTON(true, true, false);
    EXPECT_EQ(Input::mousePosition(), Vector2(50, 60));
}

TEST_F(InputTest, WithMultiTouchOnEveryFingerCountsButOnlyTheFirstDrivesButtonZero) {
    using K = InputEvent::Kind;
    input->Inject(InputEvent::Finger(K::PointerDown, 1, {100, 100}));
    input->Inject(InputEvent::Finger(K::PointerDown, 2, {300, 300}));
    Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 100));
    input->Inject(InputEvent::Finger(K::PointerUp, 2, {300, 300}));
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_BUTTON(false, true, false);
}

TEST_F(InputTest, MouseAndFingerTogetherReleaseButtonZeroOnlyWhenBothLift) {
    using K = InputEvent::Kind;
    input->Inject(InputEvent::MouseDown({10, 10}));
    input->Inject(InputEvent::Finger(K::PointerDown, 1, {20, 20}));
    Frame();
    EXPECT_BUTTON(true, true, false);
    input->Inject(InputEvent::MouseUp({10, 10}));
    Frame();
    EXPECT_BUTTON(false, true, false);
    input->Inject(InputEvent::Finger(K::PointerUp, 1, {20, 20}));
    Frame();
    EXPECT_BUTTON(false, false, true);
}

TEST(InputWithoutModule, ReadsNothing) {
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(0, 0));
    Engine engine;
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::K));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector2(0, 0));
}

TEST(InputKeyNames, EveryKeyNameParsesBackToItsKey) {
    for (size_t i = static_cast<size_t>(Key::None) + 1; i < EnumCount(Key{}); ++i) {
        auto key = static_cast<Key>(i);
        EXPECT_EQ(ParseInputName<Key>(EnumName(key)), key) << EnumName(key);
    }
    EXPECT_EQ(ParseInputName<Key>("F12"), Key::F12);
    EXPECT_EQ(ParseInputName<Key>("none"), std::nullopt);
}

// The names scripts already use, where they are not the members' own.
TEST(InputKeyNames, ScriptsNameKeysButtonsAndAxesAsTheyAlwaysHave) {
    EXPECT_EQ(ParseInputName<Key>("0"), Key::Digit0);
    EXPECT_EQ(ParseInputName<Key>("9"), Key::Digit9);
    EXPECT_EQ(ParseInputName<Key>("return"), Key::Return);
    EXPECT_EQ(ParseInputName<Key>("left shift"), Key::LeftShift);
    EXPECT_EQ(ParseInputName<Key>("left ctrl"), Key::LeftControl);
    EXPECT_EQ(ParseInputName<Key>("right alt"), Key::RightAlt);
    EXPECT_EQ(ParseInputName<Key>("Space"), Key::Space);
    EXPECT_EQ(ParseInputName<PadButton>("right shoulder"), PadButton::RightShoulder);
    EXPECT_EQ(ParseInputName<PadButton>("dpad right"), PadButton::DPadRight);
    EXPECT_EQ(ParseInputName<PadButton>("back"), PadButton::Back);
    EXPECT_EQ(ParseInputName<PadAxis>("leftx"), PadAxis::LeftX);
    EXPECT_EQ(EnumName(Key::None), "none");
    EXPECT_EQ(EnumName(PadAxis::LeftY), "lefty");
    EXPECT_EQ(ParseInputName<Key>("rightalt"), std::nullopt);
    EXPECT_EQ(ParseInputName<Key>("LeftShift"), std::nullopt) << "member names are not script names";
}

// Window events: real SDL events through the queue, with the dummy video driver.
class InputWindowEventsTest : public InputTest {
protected:
    void SetUp() override {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_DEFAULT);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        events = std::make_shared<sdl::SdlEventSource>();
        input->setEventSource([source = events](InputModule& in) { source->Poll(in); });
    }
    void TearDown() override {
        input->setEventSource({});
        events.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::shared_ptr<sdl::SdlEventSource> events;

    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Mouse(Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
};

TEST_F(InputWindowEventsTest, MouseYIsFlippedToABottomLeftOrigin) {
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 100, 900);
    Frame();
    EXPECT_BUTTON(true, true, false);
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 60));
}

TEST_F(InputWindowEventsTest, FingersGoThroughTheWindowMappingThenTheFlip) {
    // A letterboxed window: the logical screen covers the middle half of the window's width.
    input->setWindowToLogical([](float nx, float ny) { return Vector2((nx - 0.25f) * 2 * 540, ny * 960); });
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f);
    Frame();
    EXPECT_BUTTON(true, true, false);
    EXPECT_EQ(Input::mousePosition(), Vector2(270, 720));
    Finger(SDL_FINGERUP, 5, 0.75f, 1.0f);
    Frame();
    EXPECT_BUTTON(false, false, true);
    EXPECT_EQ(Input::mousePosition(), Vector2(540, 0));
}

TEST_F(InputWindowEventsTest, MouseEventsMadeUpFromTouchesDoNotCountTwice) {
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 270, 480);
    Finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
    Frame();
    EXPECT_BUTTON(true, false, true);
}

TEST_F(InputWindowEventsTest, KeysAndWindowCloseArrive) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_k;
    Push(key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::K));
    EXPECT_TRUE(engine.quitRequested);
}

TEST_F(InputWindowEventsTest, AGamepadPluggedInDuringPlayWorksAtOnceAndLetsGoWhenPulledOut) {
    Frame();  // the first poll starts SDL's game controllers
    EXPECT_EQ(Input::padCount(), 0);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    Frame();
    EXPECT_EQ(Input::padCount(), 1);
    EXPECT_EQ(events->openControllers(), 1);

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Frame();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), -1.0f);
    Frame();
    EXPECT_FALSE(Input::GetPadButtonDown(PadButton::A)) << "a held button goes down once";
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));

    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    Frame();
    EXPECT_EQ(Input::padCount(), 0);
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::A)) << "what the pulled pad held lets go";
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.0f);
}

TEST(InputKeyNames, EveryPadButtonAndAxisNameParsesBack) {
    for (size_t i = 0; i < EnumCount(PadButton{}); ++i)
        EXPECT_EQ(ParseInputName<PadButton>(EnumName(static_cast<PadButton>(i))), static_cast<PadButton>(i));
    EXPECT_EQ(ParseInputName<PadAxis>("LeftY"), PadAxis::LeftY);
    EXPECT_EQ(ParseInputName<PadButton>("z"), std::nullopt);
}

struct MalformedScript {
    const char* text;
    const char* message;
};

class InputScriptErrors : public ::testing::TestWithParam<MalformedScript> {};

TEST_P(InputScriptErrors, NameTheFileTheEntryAndTheProblem) {
    const MalformedScript& c = GetParam();
    try {
        InputScript::Parse(c.text, "bad.json");
        FAIL() << "accepted " << c.text;
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    InputScriptTable, InputScriptErrors,
    ::testing::Values(
        MalformedScript{R"({"frame": 1})",
                        R"(bad.json: expected a list of events, [{"frame": 1, "type": "down", ...}])"},
        MalformedScript{R"([3])", R"(bad.json: entry 0: expected an object {"frame": ..., "type": ...})"},
        MalformedScript{R"([{"frame": 1, "type": "tap", "x": 1, "y": 1}])",
                        R"(bad.json: entry 0: unknown type "tap" (expected down, move, up, key, keydown, keyup, pad, paddown, padup or axis))"},
        MalformedScript{R"([{"type": "down", "x": 1, "y": 1}])", R"(bad.json: entry 0: missing field "frame")"},
        MalformedScript{R"([{"frame": 1, "x": 1, "y": 1}])", R"(bad.json: entry 0: missing field "type")"},
        MalformedScript{R"([{"frame": 1, "type": "down", "y": 1}])", R"(bad.json: entry 0: missing field "x")"},
        MalformedScript{R"([{"frame": 1, "type": "down", "x": "10", "y": 1}])",
                        R"(bad.json: entry 0: field "x" must be a number)"},
        MalformedScript{R"([{"frame": "1", "type": "down", "x": 1, "y": 1}])",
                        R"(bad.json: entry 0: field "frame" must be a number)"},
        MalformedScript{R"([{"frame": -2, "type": "down", "x": 1, "y": 1}])",
                        R"(bad.json: entry 0: field "frame" is negative)"},
        MalformedScript{R"([{"frame": 1.5, "type": "down", "x": 1, "y": 1}])",
                        R"(bad.json: entry 0: field "frame" must be a whole number)"},
        MalformedScript{R"([{"frame": 1, "type": "key", "key": "hyper"}])", R"(bad.json: entry 0: unknown key "hyper")"},
        MalformedScript{R"([{"frame": 1, "type": "key"}])", R"(bad.json: entry 0: missing field "key")"},
        MalformedScript{R"([{"frame": 1, "type": "up", "x": 1, "y": 1, "button": 2}])",
                        R"(bad.json: entry 0: unknown field "button" for type "up")"},
        MalformedScript{R"([{"frame": 5, "type": "key", "key": "a"}, {"frame": 4, "type": "key", "key": "b"}])",
                        R"(bad.json: entry 1: frame 4 comes after frame 5; entries must be in frame order)"}));

TEST(InputScriptFiles, LoadNamesTheFileOfABrokenScript) {
    std::filesystem::path file = kFixtures / "input_out_of_order.json";
    try {
        InputScript::Load(file);
        FAIL() << "accepted " << file;
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()),
                  file.string() + ": entry 2: frame 11 comes after frame 12; entries must be in frame order");
    }
    EXPECT_THROW(InputScript::Load(kFixtures / "input_no_such_file.json"), DataError);
}

}  // namespace
}  // namespace bs
