#pragma once
// Makes a pickup's picture swell and shrink back, again and again.
#include "platform/scene/scene.h"

namespace bs {

class PlusBonusEffect : public Component {
    BS_COMPONENT(PlusBonusEffect, Component)
public:
    /// Added to each scale axis at the peak of the swing (an amount, not a factor).
    static constexpr float kGrowth = 0.125f;
    /// Seconds to swell, and again to shrink back.
    static constexpr float kHalfPeriod = 0.1f;

    void Start() override;

private:
    Routine Pulse();
};

}  // namespace bs
