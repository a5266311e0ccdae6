#pragma once
// Fires the volley when the finger lifts on a valid aim.
#include "platform/scene/scene.h"

namespace bs {

class Arrow;
class Character;
class DragHandler;
class MainBall;
class Pointer;

class ShootHandler : public Component, public Singleton<ShootHandler> {
    BS_COMPONENT(ShootHandler, Component)
public:
    /// Balls of the running volley not yet fired; may end below 0 when a volley grows.
    int ballsToShoot = 0;
    /// Balls per volley; +1 per extra-ball pickup, 1 after a reset.
    int ammos = 1;
    /// Seconds of scaled time between two balls of a volley.
    float shootRatio = 0.1f;
    bool isShooting = false;
    /// The aim it fires on (a finger lifting or the fire key), the arrow that says the aim is
    /// valid, the launcher it fires from and along, the holder of the ball it copies, and the
    /// launcher's body that hides that ball while the volley flies. Without them it fires
    /// nothing.
    Ref<DragHandler> drag;
    Ref<Arrow> arrow;
    Ref<Pointer> launcher;
    Ref<MainBall> mainBall;
    Ref<Character> character;

    /// The volley routine; ends at once when a volley is already running.
    Routine ShootBalls();
    /// Stops the volley: no further ball is fired, ammos back to 1.
    void Reset();

    static void Describe(TypeBuilder<ShootHandler>& t);
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool warnedMissing_ = false;
};

}  // namespace bs
