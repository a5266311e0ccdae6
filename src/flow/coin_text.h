#pragma once
// Shows ScoreHandler's specialPoints on the text label of its own object.
#include "platform/scene/scene.h"

namespace bs {

class Text;

class CoinText : public Component {
    BS_COMPONENT(CoinText, Component)
public:
    /// The label on this object, taken when created.
    Ref<Text> coinText;

    static void Describe(TypeBuilder<CoinText>& t);
    void Awake() override;
    void Update() override;
};

}  // namespace bs
