#pragma once
// Shows ScoreHandler's highScore on the text label of its own object.
#include "platform/scene/scene.h"

namespace bs {

class Text;

class HighScoreText : public Component {
    BS_COMPONENT(HighScoreText, Component)
public:
    /// The label on this object, taken when created.
    Ref<Text> highScoreText;

    static void Describe(TypeBuilder<HighScoreText>& t);
    void Awake() override;
    void Update() override;
};

}  // namespace bs
