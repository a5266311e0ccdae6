#pragma once
// A "+1" text that rises and fades where a pickup was collected, then removes itself.
#include "platform/scene/scene.h"

namespace bs {

class TextMesh;

/// Shared behaviour of BallPlus1 and CoinPlus1; the text itself is template content.
class FloatingText : public Component {
    BS_COMPONENT(FloatingText, Component)
public:
    /// Seconds of game time until the object removes itself.
    float destroyTime = 0;
    /// Share of the remaining opacity removed per second (capped at all of it per frame).
    float fadeVelocity = 2;
    /// Rising speed, world units per second.
    float moveUpVelocity = 0.5f;
    /// The text on this object, taken when created.
    Ref<TextMesh> textMesh;

    static void Describe(TypeBuilder<FloatingText>& t);

    Routine MoveUpAnimation();
    Routine FadeOutAnimation();

    void Awake() override;
    void Start() override;
};

}  // namespace bs
