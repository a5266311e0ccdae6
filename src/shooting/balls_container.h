#pragma once
// The parent of every ball in play; its child count is the number of balls in play.
#include "platform/scene/scene.h"

namespace bs {

class BottomBound;
class Character;
class MainBall;

class BallsContainer : public Component, public Singleton<BallsContainer> {
    BS_COMPONENT(BallsContainer, Component)
public:
    /// The bottom wall whose first-ball flag an empty container clears, and the launcher whose
    /// ball an empty turn shows again (its holder and its body). Optional.
    Ref<BottomBound> bottomBound;
    Ref<MainBall> mainBall;
    Ref<Character> character;

    /// Balls in play, counting those removed this frame until the flush.
    int childCount() const;
    /// Removes every ball at the next flush.
    void Reset();

    static void Describe(TypeBuilder<BallsContainer>& t);
    void Awake() override;
    void Update() override;
};

}  // namespace bs
