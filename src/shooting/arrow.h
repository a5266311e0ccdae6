#pragma once
// Grows while the aim is valid; its isShowing is the fire signal read on release.
#include "platform/scene/scene.h"

namespace bs {

class Arrow : public Component, public Singleton<Arrow> {
    BS_COMPONENT(Arrow, Component)
public:
    Vector2 maxScale;
    bool isShowing = false;
    /// Scale units per second, growing and shrinking.
    float showVelocity = 2.5f;
    /// Pixels: the minimum drag length of a valid aim.
    float dragSensibility = 0.1f;

    void Show();
    void Hide();
    Routine startShowAnimation();
    Routine startHideAnimation();

    static void Describe(TypeBuilder<Arrow>& t);
    void Awake() override;
    void Update() override;
};

}  // namespace bs
