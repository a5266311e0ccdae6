#include "feedback/bouncing_effect.h"

#include "settings/settings.h"

#include <algorithm>

#include "gui_effects/gui_clock.h"
#include "gui_effects/gui_motion.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(BouncingEffect)

namespace {
// The fall turns past this share of the way down.
constexpr float kTurnPoint = 0.91f;
}  // namespace

void BouncingEffect::Describe(TypeBuilder<BouncingEffect>& t) {
    t.Field("rectTransform", &BouncingEffect::rectTransform)
        .Check("rectTransform",
               [](const BouncingEffect& e) { return e.rectTransform ? std::string() : GUIMotion::NeedsOwnRect(e); })
        .Field("startPos", &BouncingEffect::startPos)
        .Field("endPos", &BouncingEffect::endPos)
        .Field("bouncingOffset", &BouncingEffect::bouncingOffset)
        .Field("targetReachPoint", &BouncingEffect::targetReachPoint)
        .Shown("bounceValue", &BouncingEffect::bounceValue)
        .Shown("returningOffset", &BouncingEffect::returningOffset)
        .Shown("rectPos", &BouncingEffect::rectPos)
        .Shown("ended", &BouncingEffect::ended_);
}

void BouncingEffect::Start() {
    if (!rectTransform) rectTransform = GetComponent<RectTransform>();
    returningOffset = bouncingOffset - 0.3f;
    float x = rectTransform ? rectTransform->anchoredPosition.x : 0.0f;
    rectPos = {x, startPos, 0};
    if (Settings::ReduceMotion()) {
        // Where the drop comes to rest, without the drop.
        bounceValue = targetReachPoint;
        UpdateRectPosition();
        ended_ = true;
        return;
    }
    UpdateRectPosition();
    started_ = true;
    speed_ = bouncingOffset;
    falling_ = true;
    StartRoutine(bouncingValue());
}

void BouncingEffect::OnEnable() {
    if (started_ && !ended_) Settle();
}

void BouncingEffect::UpdateRectPosition() {
    rectPos.y = startPos + (endPos - startPos) * std::clamp(bounceValue, 0.0f, 1.0f);
    if (RectTransform* r = rectTransform.get()) r->anchoredPosition = {rectPos.x, rectPos.y};
}

bool BouncingEffect::Step(float dt) {
    bounceValue += dt * speed_;
    speed_ -= dt * (falling_ ? bouncingOffset : returningOffset);
    if (!falling_) return bounceValue >= targetReachPoint;
    // Short frames make the fall stop short of the turn point; it turns where it stops.
    if (bounceValue > kTurnPoint || speed_ <= 0) falling_ = false;
    return true;
}

void BouncingEffect::Settle() {
    // Bounded: a fall that never turns (frames too short) would otherwise run for ever.
    constexpr int kMaxFrames = 100000;
    float shown = bounceValue;
    for (int i = 0; i < kMaxFrames; ++i) {
        shown = bounceValue;
        if (!Step(1.0f / 60.0f)) break;
    }
    bounceValue = shown;
    UpdateRectPosition();
    ended_ = true;
}

Routine BouncingEffect::bouncingValue() {
    do {
        UpdateRectPosition();
        co_await WaitForEndOfFrame{};
    } while (Step(GUIClock::DeltaTime(*this)));
    co_await WaitForNextFrame{};
    ended_ = true;
}

}  // namespace bs
