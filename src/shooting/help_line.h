#pragma once
// The aim guide: its length follows the drag and it fades out as the score grows.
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

    /// The base colour faded by score / hideHelpLineAfterXScore.
    Color helpLineColor();

    static void Describe(TypeBuilder<HelpLine>& t);
    void Awake() override;
    void Update() override;
};

}  // namespace bs
