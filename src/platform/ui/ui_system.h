#pragma once
// The UI backend: draws every canvas after the cameras and turns the pointer into button clicks.
#include <string>
#include <vector>

#include "platform/drawing/render_surface.h"
#include "platform/scene/engine.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/sprite_size_cache.h"

namespace bs {

class Button;
class Renderer;
class Text;

/// A text drawn larger than its rectangle.
struct TextOverflow {
    /// The label's object path.
    std::string object;
    /// The words drawn.
    std::string text;
    /// Pixels the words cover and the rectangle's size, in surface pixels.
    Vector2 drawn, box;
};

/// Draws the canvases as one ScreenDrawer of the Renderer and runs the button rules. Add it to
/// the engine after the InputModule: its BeginFrame (frame step 2) reads the pointer that the
/// input module gathered in the same step, so button handlers run before Start and Update of
/// that frame. Without a Renderer it draws nothing (DrawScreen can still be called directly);
/// without an InputModule it reads no pointer (ProcessPointer can still be called directly).
class UISystem : public EngineModule, public ScreenDrawer {
public:
    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    /// The running engine's UI system, or null when there is none.
    static UISystem* instance();

    /// Frame step 2: connects to the Renderer the first time one is there, then feeds the input
    /// module's primary pointer to ProcessPointer (when `readsInput`).
    void BeginFrame() override;
    /// Frame step 8: connects to a Renderer added late; the Renderer itself calls DrawScreen.
    void Render() override;

    /// Screen drawers below this order draw under the canvases, above it over them (host overlays).
    int screenOrder() const override { return 0; }
    /// Draws every active canvas by sortingOrder, each depth first, into `surface`. Applies the
    /// buttons' tints to their graphics first. A sprite that does not decode throws DataError.
    void DrawScreen(RenderSurface& surface) override;

    /// Runs the button rules for one frame of the primary pointer: `down` / `up` when it went
    /// down / up this frame (both for a tap within one frame), `held` while it is held, and its
    /// position in logical pixels, origin bottom-left. Pressing selects the topmost element
    /// under the pointer; the pressed button fires when released over it again. Handlers run
    /// inside this call.
    void ProcessPointer(bool down, bool held, bool up, Vector2 positionBottomLeft);
    /// True when a raycast-target graphic or a button is under the point (logical pixels,
    /// origin bottom-left), so the game can ignore pointer input meant for the UI.
    bool PointerOverUI(Vector2 positionBottomLeft) const;
    /// The topmost button under the point, or null when none is there or something that is
    /// not part of a button covers it. It may be non-interactable.
    Button* ButtonAt(Vector2 positionBottomLeft) const;
    /// Where the UI shows something now: the screen rectangles (logical pixels, origin
    /// bottom-left) of the visible graphics of every active canvas, the ones that cover almost
    /// the whole screen (backdrops, dims) left out.
    std::vector<Rect> ShownRects() const;
    /// The button pressed and not yet released, or null.
    Button* pressedButton() const { return pressed_.get(); }

    /// Called by a Text drawn larger than its rectangle: kept for textOverflows() and logged as
    /// a warning, once per label and text.
    void ReportTextOverflow(const Text& label, const std::string& words, Vector2 drawn, const Rect& box);
    /// Every distinct text that overflowed its label since the UI started (tests read it).
    const std::vector<TextOverflow>& textOverflows() const { return overflows_; }
    /// Forgets them (a test looking at a screen at rest, after its entrance).
    void ClearTextOverflows() { overflows_.clear(); }

    /// Keyboard and gamepad focus: the game names the screen in front (FocusNavigator::SetScope)
    /// and BeginFrame moves and presses from the keys; the focus frame is drawn over the canvases.
    FocusNavigator& focus() { return focus_; }

    /// When false, BeginFrame leaves the pointer alone (tests and bots drive ProcessPointer).
    bool readsInput = true;

    /// The logical screen size in pixels used for layout: the one set with setScreenSize, else
    /// the Renderer's surface, else the last surface drawn into; (0, 0) when none is known, and
    /// then each canvas lays out at its reference resolution.
    Vector2 screenSize() const;
    /// Fixes the layout's screen size (pixels); (0, 0) returns to the automatic choice.
    void setScreenSize(Vector2 size) { fixedScreenSize_ = size; }
    /// The natural size of a sprite asset, pixels, read once; (0, 0) when it cannot be read.
    Vector2 SpriteSize(const std::string& sprite) { return spriteSizes_.SizeOf(sprite); }

private:
    struct Hit {
        bool blocked = false;      // something under the pointer takes it
        Button* button = nullptr;  // the button that takes it, if any
    };
    Hit Raycast(Vector2 position) const;
    void ConnectRenderer();
    void DisconnectRenderer();

    Ref<Button> pressed_;
    Vector2 fixedScreenSize_;
    Vector2 drawnScreenSize_;
    Renderer* renderer_ = nullptr;
    SpriteSizeCache spriteSizes_;
    std::vector<TextOverflow> overflows_;
    FocusNavigator focus_;
};

}  // namespace bs
