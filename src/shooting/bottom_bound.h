#pragma once
// The bottom wall: holds the per-volley flag of the first returned ball.
#include "platform/scene/scene.h"

namespace bs {

class BottomBound : public Component, public Singleton<BottomBound> {
    BS_COMPONENT(BottomBound, Component)
public:
    /// True once the first ball of this volley came back and the launcher moves to it;
    /// written by the ball logic only.
    bool firstBallReturnedToPointer = false;

    static void Describe(TypeBuilder<BottomBound>& t);

};

}  // namespace bs
