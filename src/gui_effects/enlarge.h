#pragma once
// Grows the element from nothing past its size by an offset, then back to its size.
#include "gui_effects/gui_effect.h"

namespace bs {

class Enlarge : public GUIEffect {
    BS_COMPONENT(Enlarge, GUIEffect)
public:
    /// The object's local scale when the effect was created.
    Vector3 finalSize{1, 1, 1};
    /// Scale change per second.
    float enlargmentVelocity = 0;
    /// How far past finalSize (added to x and y) the scale goes.
    float maxDilatationOffset = 0;
    /// On the way back from the enlarged size.
    bool reachedMaxDilatation = false;

    static void Describe(TypeBuilder<Enlarge>& t);

    void Awake() override;
    void OnEnable() override;
    Routine startEffect() override;
    void Update() override;
};

}  // namespace bs
