#pragma once
// Opacity and interaction switches for a whole UI subtree.
#include "platform/scene/component_type.h"

namespace bs {

/// Fades and switches a UI subtree. Groups multiply down the hierarchy; a disabled group
/// component has no effect.
class CanvasGroup : public Component {
    BS_COMPONENT(CanvasGroup, Component)
public:
    /// Opacity 0..1 multiplied into every graphic below (and on) this object.
    float alpha = 1;
    /// When false, buttons below cannot be pressed and draw in their disabled colour.
    bool interactable = true;
    /// When false, nothing below is hit by the pointer (clicks fall through to what is beneath).
    bool blocksRaycasts = true;

    static void Describe(TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha, [](float a) {
             return a >= 0 && a <= 1 ? std::string() : std::string("alpha must lie between 0 and 1");
         })
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }

    /// Product of the alpha of every enabled group on `object` and its ancestors.
    static float AlphaAbove(const GameObject& object);
    /// False when an enabled group on `object` or an ancestor is not interactable.
    static bool InteractableAbove(const GameObject& object);
    /// False when an enabled group on `object` or an ancestor does not block raycasts.
    static bool BlocksRaycastsAbove(const GameObject& object);
};

}  // namespace bs
