#include "shooting/stuck_fixer.h"

#include "shooting/ball.h"
#include "shooting/balls_container.h"

namespace bs {

BS_REGISTER_COMPONENT(StuckFixer)

void StuckFixer::Describe(TypeBuilder<StuckFixer>& t) {
    t.Field("maxOnlyBoundHits", &StuckFixer::maxOnlyBoundHits, [](int n) {
        return n > 0 ? std::string() : std::string("must be at least 1");
    })
        .Requires<BallsContainer>();
}

void StuckFixer::CreateBouncerAtCenterScreen(float y) {
    ballStuck.Emit(y);
    for (const auto& child : Need<BallsContainer>().gameObject().children())
        if (Ball* ball = child->GetComponent<Ball>()) ball->boundOnlyHits = 0;
}

}  // namespace bs
