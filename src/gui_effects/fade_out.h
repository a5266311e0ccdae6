#pragma once
// Fades the element's own opacity down from the opacity it was created with to 0.
#include "gui_effects/gui_effect.h"

namespace bs {

class Graphic;

class FadeOut : public GUIEffect {
    BS_COMPONENT(FadeOut, GUIEffect)
public:
    /// Opacity change per second.
    float animationVelocity = 0;
    /// The renderer's opacity when the effect was created.
    float originalAlpha = 1;
    /// The renderer on the effect's own object.
    Ref<Graphic> canvasRenderer;

    static void Describe(TypeBuilder<FadeOut>& t);

    void Awake() override;
    void Start() override;
    void reset() override;
    Routine startEffect() override;
    void EffectUpdate() override;

private:
    void SetAlpha(float a);
    float Alpha() const;
};

}  // namespace bs
