#pragma once
// The "xN" ball count next to the launcher: counts down during a volley, squashes, regrows.
#include <string>

#include "platform/drawing/drawing.h"
#include "platform/scene/scene.h"

namespace bs {

class AvailableBallsText : public Component, public Singleton<AvailableBallsText> {
    BS_COMPONENT(AvailableBallsText, Component)
public:
    /// The text mesh on the same object.
    Ref<TextMesh> text;
    Vector2 originalScale;
    /// Squashed away or squashing.
    bool isHidden = false;
    /// The number shown after the "x".
    std::string textToShow;
    /// Scale units per second, squashing and regrowing.
    float animationVelocity = 0.4f;

    /// Squashes the text, then regrows it once every ball is home.
    void Hide();
    void Show();
    Routine HideEffect();
    Routine ShowEffect();

    static void Describe(TypeBuilder<AvailableBallsText>& t);
    void Awake() override;
    void Update() override;

private:
    RoutineHandle hideEffect_;
    RoutineHandle showEffect_;
};

}  // namespace bs
