#pragma once
// Fades the element's own opacity up from 0 to the opacity it was created with.
#include "gui_effects/gui_effect.h"

namespace bs {

class Graphic;

class FadeIn : public GUIEffect {
    BS_COMPONENT(FadeIn, GUIEffect)
public:
    /// Opacity change per second.
    float animationVelocity = 0;
    /// The renderer's opacity when the effect was created.
    float originalAlpha = 1;
    /// The renderer on the effect's own object.
    Ref<Graphic> canvasRenderer;

    static void Describe(TypeBuilder<FadeIn>& t);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void reset() override;
    Routine startEffect() override;
    void EffectUpdate() override;

private:
    void SetAlpha(float a);
    float Alpha() const;
};

}  // namespace bs
