#pragma once
// Keyboard and gamepad focus over a screen's buttons: arrows or the d-pad move it, Enter,
// Space or the pad's A press the focused button.
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/scene.h"

namespace bs {

class Button;
class FocusScope;
class InputModule;
class RenderSurface;

/// Moves a visible focus among the interactable buttons below a scope object (the screen in
/// front, which the game names each frame; none: no focus, the keys are the game's). The
/// scope's FocusScope, when it has one, says how: whether its first button takes the focus,
/// whether left and right are the focus's, how long it stays deaf after coming in front.
class FocusNavigator {
public:
    /// The screen whose buttons take the focus; null hands the keys back to the game.
    void SetScope(GameObject* scope);
    GameObject* scope() const { return scope_.get(); }
    /// The focused button, or null.
    Button* focused() const { return focused_.get(); }
    /// Puts the focus on `button` (null: none), as moves to it would.
    void Focus(Button* button);
    /// Whether the scope still takes no key or pad press: within its FocusScope's quietSeconds
    /// of real time since it came in front.
    bool quiet() const;
    /// Moves or presses from this frame's keys and pad buttons (a press calls Button::Click);
    /// the presses it acts on are consumed, so the game does not see them too.
    void Step(InputModule& input);
    /// Moves the focus to the nearest interactable button whose centre lies in `direction`
    /// (unit, screen axes with y up) from the focused one, or from the scope's middle when none
    /// is focused (then only a button wholly that way of the middle): one in line that way
    /// first (its extent across the move overlaps the start's), then the nearest row (or
    /// column) that way, the nearer along it among several. Stays when there is none.
    void Move(Vector2 direction);
    /// Whether the frame shows: from the first key or pad press on, until the pointer goes down.
    bool visible() const { return visible_; }
    /// Draws the focus mark around the focused button, following its shape (Button::roundness),
    /// logical pixels, y down.
    void Draw(RenderSurface& surface) const;

private:
    std::vector<Button*> Candidates() const;
    bool horizontal() const;
    bool preselect() const;
    Ref<GameObject> scope_;
    Ref<FocusScope> options_;
    Ref<Button> focused_;
    double scopeSince_ = 0;
    bool visible_ = false;
};

}  // namespace bs
