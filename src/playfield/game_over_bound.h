#pragma once
// The trigger along the bottom line: a brick reaching it ends the game.
#include "platform/scene/scene.h"

namespace bs {

class GameOverBound : public Component {
    BS_COMPONENT(GameOverBound, Component)
public:
    static void Describe(TypeBuilder<GameOverBound>& t);

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace bs
