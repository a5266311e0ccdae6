#pragma once
// The launcher's body: follows the launcher sideways and shows or hides the launcher ball.
#include "platform/scene/scene.h"

namespace bs {

class Character : public Component, public Singleton<Character> {
    BS_COMPONENT(Character, Component)
public:
    /// Its position when created; y and z stay.
    Vector3 originalPosition;

    void HideBallSprite();
    void ShowBallSprite();

    static void Describe(TypeBuilder<Character>& t);
    void Awake() override;
    void Update() override;
};

}  // namespace bs
