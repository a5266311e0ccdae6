#pragma once
// Shows ScoreHandler's score on the text label of its own object.
#include "platform/scene/scene.h"

namespace bs {

class Text;

class ScoreText : public Component {
    BS_COMPONENT(ScoreText, Component)
public:
    /// The label on this object, taken when created.
    Ref<Text> scoreText;

    static void Describe(TypeBuilder<ScoreText>& t);
    void Awake() override;
    void Update() override;
};

}  // namespace bs
