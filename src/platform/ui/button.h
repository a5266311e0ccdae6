#pragma once
// A pressable UI element that calls its bindings and listeners when clicked.
#include <functional>
#include <vector>

#include "platform/scene/component_type.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/signal.h"

namespace bs {

class Graphic;

/// Fires when the primary pointer went down inside its rectangle and goes up inside it again,
/// while it is interactable, enabled and active and no CanvasGroup above forbids it. Only the
/// topmost element under the pointer is hit. The UISystem runs this at frame step 2 (before
/// Start and Update), so handlers see the previous frame's state.
class Button : public Component {
    BS_COMPONENT(Button, Component)
public:
    /// When false the button does not fire and draws its target in `disabledColor`.
    bool interactable = true;
    /// Fires on every click: the methods bound in data, then the listeners connected in code.
    Signal<> onClick;
    /// The graphic tinted by the button's state; when unset, the Graphic on the button's own object.
    Ref<Graphic> targetGraphic;
    /// Tints multiplied into the target graphic's drawn colour (its `color` field is left alone).
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.8f, 0.8f, 0.8f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    /// How round its corners are, as a share of half its shorter side: 1 a circle or a pill,
    /// 0 square corners. The focus mark follows this shape; the drawn sprite is the graphic's.
    float roundness = 1;

    static void Describe(TypeBuilder<Button>& t) {
        t.Field("interactable", &Button::interactable)
            .Field("onClick", &Button::onClick)
            .Field("targetGraphic", &Button::targetGraphic)
            .Field("normalColor", &Button::normalColor)
            .Field("pressedColor", &Button::pressedColor)
            .Field("disabledColor", &Button::disabledColor)
            .Field("roundness", &Button::roundness, InRange{0, 1})
            .Method("Click", &Button::Click);
    }

    /// Fires onClick (as a click would, without the pointer rules).
    void Click();
    /// Interactable, active and enabled, and no enabled CanvasGroup above is non-interactable.
    bool IsInteractable() const;
    /// Pressed by the pointer, which is still held and over it.
    bool isPressed() const { return pressed_ && pointerOver_; }
    /// The graphic this button tints: targetGraphic, or the Graphic on its own object.
    Graphic* tintedGraphic() const;
    /// The tint for the current state: disabled, pressed or normal.
    Color currentTint() const;

    void OnDisable() override;

private:
    friend class UISystem;
    bool pressed_ = false;
    bool pointerOver_ = false;
};

}  // namespace bs
