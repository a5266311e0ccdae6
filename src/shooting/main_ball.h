#pragma once
// Holds the launcher ball, the ball shown on the launcher between volleys and copied to fire.
#include "platform/scene/scene.h"

namespace bs {

class Ball;

class MainBall : public Component, public Singleton<MainBall> {
    BS_COMPONENT(MainBall, Component)
public:
    /// Shows the holder and with it the launcher ball.
    void Reset();
    /// The ball object named "Ball" below the holder (found while hidden too), or null.
    GameObject* launcherBall() const;

    static void Describe(TypeBuilder<MainBall>& t);
    void Awake() override;
};

}  // namespace bs
