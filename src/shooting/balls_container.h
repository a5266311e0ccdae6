#pragma once
// The parent of every ball in play; its child count is the number of balls in play.
#include "platform/scene.h"

namespace bs {

class BallsContainer : public Component {
    BS_COMPONENT(BallsContainer, Component)
public:
    static inline BallsContainer* instance = nullptr;

    /// Balls in play, counting those removed this frame until the flush.
    int childCount() const;
    /// Removes every ball at the next flush.
    void Reset();

    static void Describe(TypeBuilder<BallsContainer>& t);
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace bs
