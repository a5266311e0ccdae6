#include "feedback/bouncing_effect.h"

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
    UpdateRectPosition();
    StartRoutine(bouncingValue());
}

void BouncingEffect::UpdateRectPosition() {
    rectPos.y = startPos + (endPos - startPos) * std::clamp(bounceValue, 0.0f, 1.0f);
    if (RectTransform* r = rectTransform.get()) r->anchoredPosition = {rectPos.x, rectPos.y};
}

Routine BouncingEffect::bouncingValue() {
    float v = bouncingOffset;
    for (;;) {
        UpdateRectPosition();
        co_await WaitForEndOfFrame{};
        float dt = GUIClock::DeltaTime(*this);
        bounceValue += dt * v;
        v -= dt * bouncingOffset;
        // Short frames make the fall stop short of the turn point; it turns where it stops.
        if (bounceValue > kTurnPoint || v <= 0) break;
    }
    for (;;) {
        UpdateRectPosition();
        co_await WaitForEndOfFrame{};
        float dt = GUIClock::DeltaTime(*this);
        bounceValue += dt * v;
        v -= dt * returningOffset;
        if (bounceValue < targetReachPoint) break;
    }
    co_await WaitForNextFrame{};
    ended_ = true;
}

}  // namespace bs
