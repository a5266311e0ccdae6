#pragma once
// Makes a UI element blink: shown for a while, hidden for a while, for as long as it is on.
#include "platform/scene/scene.h"

namespace bs {

class Graphic;

class IntermittentVisibility : public Component {
    BS_COMPONENT(IntermittentVisibility, Component)
public:
    /// The element's renderer, taken at creation.
    Ref<Graphic> canvasRenderer;
    /// Its opacity at creation, restored at every visible phase.
    float originalAlpha = 1;
    /// Seconds shown per cycle.
    float visibleDuration = 0;
    /// Seconds hidden per cycle.
    float hiddenDuration = 0;

    static void Describe(TypeBuilder<IntermittentVisibility>& t);

    Routine StartEffect();

    void Awake() override;
    void OnEnable() override;
};

}  // namespace bs
