#pragma once
// Short rumbles for a brick's burst and the game's end, while the VIBRATION setting is on.
#include "platform/scene/scene.h"

namespace bs {

class Haptics : public Component, public Singleton<Haptics> {
    BS_COMPONENT(Haptics, Component)
public:
    static void Describe(TypeBuilder<Haptics>& t);
    /// Rumbles at every game over.
    void Awake() override;

    /// A brick burst. Bursts within kBurstGap of the last rumbled one are felt in it: a volley
    /// breaking a whole board at once is one rumble.
    void BrickBurst();
    /// The game is over: one longer, stronger rumble.
    void GameOver();

    /// Unscaled seconds a burst's rumble stands for.
    static constexpr double kBurstGap = 0.1;

private:
    double lastBurst_ = -1e9;
};

}  // namespace bs
