#pragma once
// The real game scene from assets/ with the real backends, headless: what a player sees and
// touches, driven through injected pointer events.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/host/host_sdk.h"
#include "platform/input/input_event.h"
#include "platform/scene/scene.h"
#include "support/engine_test.h"

namespace bs::test {

class GameSceneTest : public EngineTest {
protected:
    GameSceneTest();

    /// A fresh engine with every backend (the old one goes first), headless; the store lives in
    /// `storeFile`, or in memory when it is empty. Without `draw` there is no renderer, for
    /// long runs where only the game's logic matters.
    /// `host`, when given, is the run's host SDK in place of the desktop host (added first, so
    /// HostSdk::instance() finds it); `hostSettings` are merged into the build's "host" settings.
    void NewEngine(const std::filesystem::path& storeFile = {}, bool draw = true,
                   std::unique_ptr<HostSdk> host = nullptr, const Json& hostSettings = Json::object());
    /// Loads the game scene (build index 1).
    void LoadGame();
    /// Runs frames until `done` holds; false when it still does not after `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    /// Whether the screen root "Canvas/<name>" is switched on.
    bool Shown(const std::string& screen);
    /// Runs frames until no screen is leaving or about to come in (one held back by a host ad
    /// aside); throws when they never stop.
    void SettleScreens();
    /// Waits for the screens to settle and the button's screen to stand still, then presses and
    /// releases the pointer on the middle of the button at `path`, a frame each, and waits for
    /// the screens the tap changed.
    void Tap(const std::string& path);
    /// A key or pad button pressed and let go, a frame each, then the screens it changed.
    void Press(InputEvent down, InputEvent up);
    void PressKey(Key key) { Press(InputEvent::KeyDown(key), InputEvent::KeyUp(key)); }
    /// The name of the button the keys' focus is on, or "(none)".
    std::string Focused() const;
    /// Finger down at `from`, five frames of movement by `by` in all, up: pixels, origin bottom-left.
    void Drag(Vector2 from, Vector2 by);
    /// Waits (at most `maxFrames`) until the host's overlay in front can be closed, a video
    /// after its countdown, then taps its close button; false when none came or none closed.
    bool CloseHostOverlay(int maxFrames = 600);
    /// Marks the tutorial as seen, loads the scene and taps play; the first row is dealt.
    void StartGame();

    int Score() const;
    int RowCount() const;
    int BallsInPlay() const;
};

}  // namespace bs::test
