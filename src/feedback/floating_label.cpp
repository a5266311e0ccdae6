#include "feedback/floating_label.h"

#include <algorithm>

#include "platform/scene/field_checks.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(FloatingLabel)

void FloatingLabel::Describe(TypeBuilder<FloatingLabel>& t) {
    t.Field("showSeconds", &FloatingLabel::showSeconds, AboveZero{60})
        .Field("fadeVelocity", &FloatingLabel::fadeVelocity, AboveZero{1000})
        .Field("riseVelocity", &FloatingLabel::riseVelocity);
}

void FloatingLabel::Awake() {
    label_ = GetComponent<Text>();
    if (!label_) Log::Warning("FloatingLabel: no Text on \"" + gameObject().path() + "\"");
    if (auto* rect = GetComponent<RectTransform>()) restingPlace_ = rect->anchoredPosition;
}

void FloatingLabel::Play(const std::string& text) {
    const GameObject* parent = gameObject().parent();
    if (parent && !parent->activeInHierarchy()) return;
    if (label_) label_->text = text;
    // Switched off and on: back at its resting place, and the rise starts afresh.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
    StartRoutine(Rise());
}

void FloatingLabel::OnDisable() {
    if (auto* rect = GetComponent<RectTransform>()) rect->anchoredPosition = restingPlace_;
    if (Text* label = label_.get()) label->SetAlpha(1);
}

Routine FloatingLabel::Rise() {
    auto* rect = GetComponent<RectTransform>();
    for (float shown = 0; shown < showSeconds; shown += Time::deltaTime()) {
        if (rect) rect->anchoredPosition.y += Time::deltaTime() * riseVelocity;
        if (Text* label = label_.get())
            label->SetAlpha(label->GetAlpha() * (1 - std::min(Time::deltaTime() * fadeVelocity, 1.0f)));
        co_await WaitForEndOfFrame{};
    }
    gameObject().SetActive(false);
}

}  // namespace bs
