#include "feedback/shaking_effect.h"

#include "settings/settings.h"

#include "gui_effects/gui_clock.h"
#include "gui_effects/gui_motion.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(ShakingEffect)

void ShakingEffect::Describe(TypeBuilder<ShakingEffect>& t) {
    t.Field("shakingPower", &ShakingEffect::shakingPower)
        .Check("rectTransform", [](const ShakingEffect& e) { return GUIMotion::NeedsOwnRect(e); })
        .Shown("originalPosition", &ShakingEffect::originalPosition)
        .Field("shakingVelocity", &ShakingEffect::shakingVelocity, [](float s) {
            return s >= 0 ? std::string() : std::string("seconds must not be negative");
        });
}

void ShakingEffect::Awake() { random_.Seed(Random::Shared().CurrentSeed() ^ 0x5eed5ba4e5ull ^ creationOrder()); }

void ShakingEffect::OnEnable() {
    rectTransform = GetComponent<RectTransform>();
    if (RectTransform* r = rectTransform.get()) originalPosition = {r->anchoredPosition.x, r->anchoredPosition.y, 0};
    StartRoutine(StartEffect());
}

Routine ShakingEffect::StartEffect() {
    for (;;) {
        if (Settings::ReduceMotion()) {
            if (RectTransform* r = rectTransform.get()) r->anchoredPosition = {originalPosition.x, originalPosition.y};
            co_await WaitForNextFrame{};
            continue;
        }
        Vector3 p = random_.InsideUnitSphere();
        if (RectTransform* r = rectTransform.get())
            r->anchoredPosition = {originalPosition.x + p.x * shakingPower, originalPosition.y + p.y * shakingPower};
        co_await GUIClock::Wait(GUIClock::Unscaled(*this), shakingVelocity);
    }
}

}  // namespace bs
