#include "playfield/laser_effect.h"
#include "platform/scene/field_checks.h"

#include <algorithm>

#include "platform/drawing/drawing.h"

namespace bs {

BS_REGISTER_COMPONENT(LaserEffect)

void LaserEffect::Describe(TypeBuilder<LaserEffect>& t) {
    t.Field("laserSprite", &LaserEffect::laserSprite).Field("enlargementTime", &LaserEffect::enlargementTime, AboveZero{10});
}

void LaserEffect::Awake() {
    if (!laserSprite) {
        Log::Warning("LaserEffect on \"" + gameObject().path() + "\": laserSprite is not set; no beam will show");
        return;
    }
    originalScale = laserSprite->transform().localScale().xy();
    laserSprite->setEnabled(false);
}

void LaserEffect::TriggerLaserEffect() {
    StopRoutine(flash_);
    flash_ = StartRoutine(Flash());
}

Routine LaserEffect::Flash() {
    if (!laserSprite) co_return;
    laserSprite->setEnabled(true);
    const Vector2 start{0, originalScale.y};
    laserSprite->transform().setLocalScale({start.x, start.y, 0});
    float lerper = 0;
    for (;;) {
        lerper += Time::deltaTime() / enlargementTime;
        Vector2 s = start + (originalScale - start) * std::min(lerper, 1.0f);
        if (laserSprite) laserSprite->transform().setLocalScale({s.x, s.y, 0});
        co_await WaitForEndOfFrame{};
        if (lerper >= 1) {
            if (laserSprite) laserSprite->setEnabled(false);
            co_return;
        }
    }
}

}  // namespace bs
