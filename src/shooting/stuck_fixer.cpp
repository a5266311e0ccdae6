#include "shooting/stuck_fixer.h"

#include "playfield/rows_generator.h"
#include "shooting/ball.h"
#include "shooting/balls_container.h"

namespace bs {

BS_REGISTER_COMPONENT(StuckFixer)

void StuckFixer::Describe(TypeBuilder<StuckFixer>& t) {
    t.Field("maxOnlyBoundHits", &StuckFixer::maxOnlyBoundHits, [](int n) {
        return n > 0 ? std::string() : std::string("must be at least 1");
    })
        .Requires<RowsGenerator>()
        .Requires<BallsContainer>();
}

void StuckFixer::CreateBouncerAtCenterScreen(float y) {
    if (RowsGenerator::instance()) RowsGenerator::instance()->SpawnBounceBonusAtCenterX(y);
    else Log::Warning("StuckFixer: no RowsGenerator in the scene, no bounce pickup for the stuck ball");
    if (!BallsContainer::instance()) return;
    for (const auto& child : BallsContainer::instance()->gameObject().children())
        if (Ball* ball = child->GetComponent<Ball>()) ball->boundOnlyHits = 0;
}

}  // namespace bs
