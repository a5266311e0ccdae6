#pragma once
// The aim guide: its length follows the drag and it fades out as the score grows; the settings
// can keep it shown, or have it run to the first bounce and show the reflected direction.
#include "platform/drawing/drawing.h"
#include "platform/scene/scene.h"

namespace bs {

class HelpLine : public Component, public Singleton<HelpLine> {
    BS_COMPONENT(HelpLine, Component)
public:
    /// Scale per pixel of drag distance.
    float pointerScaleRatio = 0.1f;
    Ref<SpriteRenderer> spriteRenderer;
    Color helpLineBaseColor;
    Color helpLineHiddenAlphaColor;
    /// The bounce guide: how far ahead it looks and how long its reflected stretch is, units.
    float guideReach = 20;
    float bounceStretch = 1.5f;
    /// The reflected stretch: a copy of the line's dots made at Awake (runtime state).
    Ref<GameObject> bounceLine;
    /// Whether the bounce guide found a hit this frame, and where (the ball's centre).
    bool bounceShown = false;
    Vector2 bounceHit;

    /// The base colour faded by score / hideHelpLineAfterXScore.
    Color helpLineColor();

    static void Describe(TypeBuilder<HelpLine>& t);
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Sizes the line up to the first bounce and lays the reflected stretch; false when the
    // cast finds nothing (the line then follows the drag as always).
    bool LayBounceGuide(float width);
    float unitLength_ = 0;  // the line's length at scale 1, from its dots

};

}  // namespace bs
