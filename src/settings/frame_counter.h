#pragma once
// Drawn frames per second in a corner, while the settings ask for it.
#include "platform/scene/scene.h"

namespace bs {

class Text;

class FrameCounter : public Component {
    BS_COMPONENT(FrameCounter, Component)
public:
    /// The label it writes into (its own object's when unset).
    Ref<Text> label;
    /// Seconds of real time each figure averages over.
    float window = 0.5f;
    /// The last figure shown.
    int framesPerSecond = 0;

    static void Describe(TypeBuilder<FrameCounter>& t);
    void Awake() override;
    void Update() override;

private:
    unsigned long long lastDrawn_ = 0;
    float seconds_ = 0;
    int frames_ = 0;
};

}  // namespace bs
