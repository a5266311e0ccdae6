#pragma once
// Swells the element past its size by an offset and back, again and again.
#include "gui_effects/gui_effect.h"

namespace bs {

class Pulsate : public GUIEffect {
    BS_COMPONENT(Pulsate, GUIEffect)
public:
    /// The object's local scale when the effect was created.
    Vector3 finalSize{1, 1, 1};
    /// Scale change per second.
    float enlargmentVelocity = 0;
    /// How far past finalSize (added to x and y) the scale goes.
    float maxDilatationOffset = 0;
    /// On the way back from the enlarged size.
    bool reachedMaxDilatation = false;

    static void Describe(TypeBuilder<Pulsate>& t);

    void Awake() override;
    Routine startEffect() override;
    void Update() override;
    bool endless() const override { return true; }
};

}  // namespace bs
