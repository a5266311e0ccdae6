#include "feedback/plus_bonus_effect.h"

#include <algorithm>

namespace bs {

BS_REGISTER_COMPONENT(PlusBonusEffect)

void PlusBonusEffect::Start() { StartRoutine(Pulse()); }

Routine PlusBonusEffect::Pulse() {
    const Vector3 normal = transform().localScale();
    const Vector3 big = normal + Vector3{kGrowth, kGrowth, kGrowth};
    float lerper = 0;
    bool growing = true;
    for (;;) {
        lerper += Time::deltaTime() / kHalfPeriod;
        co_await WaitForEndOfFrame{};
        Vector3 from = growing ? normal : big;
        Vector3 to = growing ? big : normal;
        transform().setLocalScale(from + (to - from) * std::min(lerper, 1.0f));
        // Reversing only after the end value was set, so each swing lands exactly on it.
        if (lerper > 1) {
            lerper = 0;
            growing = !growing;
        }
    }
}

}  // namespace bs
