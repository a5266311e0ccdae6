#pragma once
// Keyboard and gamepad focus over a screen's buttons: arrows or the d-pad move it, Enter,
// Space or the pad's A press the focused button.
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/scene.h"

namespace bs {

class Button;
class InputModule;
class RenderSurface;

/// Moves a visible focus among the interactable buttons below a scope object (the screen in
/// front, which the game names each frame; none: no focus, the keys are the game's). The first
/// button of a new scope takes the focus; a direction moves it to the nearest button that way.
class FocusNavigator {
public:
    /// The screen whose buttons take the focus; null hands the keys back to the game. Without
    /// `horizontal`, left and right are left to the game (a carousel).
    void SetScope(GameObject* scope, bool horizontal = true);
    GameObject* scope() const { return scope_.get(); }
    /// The focused button, or null.
    Button* focused() const { return focused_.get(); }
    /// Moves or presses from this frame's keys and pad buttons (a press calls Button::Click);
    /// the presses it acts on are consumed, so the game does not see them too.
    void Step(InputModule& input);
    /// Moves the focus to the nearest interactable button whose centre lies in `direction`
    /// (unit, screen axes with y up) from the focused one; stays when there is none.
    void Move(Vector2 direction);
    /// Whether the frame shows: from the first key or pad press on, until the pointer goes down.
    bool visible() const { return visible_; }
    /// Draws the focus frame around the focused button (logical pixels, y down).
    void Draw(RenderSurface& surface) const;

private:
    std::vector<Button*> Candidates() const;
    Ref<GameObject> scope_;
    Ref<Button> focused_;
    bool horizontal_ = true;
    bool visible_ = false;
};

}  // namespace bs
