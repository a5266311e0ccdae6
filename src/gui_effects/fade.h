#pragma once
// Fades the element's own opacity between 0 and the opacity it was created with: up for an
// entrance (FadeIn), down for an exit (FadeOut).
#include "gui_effects/gui_effect.h"

namespace bs {

class Graphic;

class Fade : public GUIEffect {
    BS_COMPONENT(Fade, GUIEffect)
public:
    /// Opacity change per second.
    float animationVelocity = 0;
    /// The renderer's opacity when the effect was created.
    float originalAlpha = 1;
    /// The renderer on the effect's own object.
    Ref<Graphic> canvasRenderer;

    static void Describe(TypeBuilder<Fade>& t);
    ~Fade() override = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void reset() override;
    Routine startEffect() override;
    void EffectUpdate() override;

protected:
    enum class Direction { in, out };
    explicit Fade(Direction direction) : direction_(direction) {}

private:
    /// The opacity the fade rests at until it runs, and the one it ends at.
    float From() const { return direction_ == Direction::in ? 0.0f : originalAlpha; }
    float To() const { return direction_ == Direction::in ? originalAlpha : 0.0f; }
    void SetAlpha(float a);
    float Alpha() const;

    Direction direction_;
};

}  // namespace bs
