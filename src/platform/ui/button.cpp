#include "platform/ui/button.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace bs {

BS_REGISTER_COMPONENT(Button)

void Button::Click() { onClick.Emit(); }

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAbove(gameObject());
}

Graphic* Button::tintedGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

Color Button::currentTint() const {
    if (!IsInteractable()) return disabledColor;
    if (isPressed()) return pressedColor;
    return normalColor;
}

void Button::OnDisable() {
    pressed_ = false;
    pointerOver_ = false;
}

}  // namespace bs
