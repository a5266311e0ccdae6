#include "feedback/floating_text.h"
#include "platform/scene/field_checks.h"

#include <algorithm>

#include "feedback/graphic_effects_container.h"
#include "platform/drawing/drawing.h"

namespace bs {

BS_REGISTER_COMPONENT(FloatingText)

void FloatingText::Describe(TypeBuilder<FloatingText>& t) {
    t.Field("destroyTime", &FloatingText::destroyTime,
            [](float v) { return v >= 0 ? std::string() : std::string("must not be negative"); })
        .Field("fadeVelocity", &FloatingText::fadeVelocity, AboveZero{1000})
        .Field("moveUpVelocity", &FloatingText::moveUpVelocity);
}

void FloatingText::Awake() {
    textMesh = GetComponent<TextMesh>();
    if (!textMesh) Log::Warning(type().name + " on \"" + gameObject().path() + "\": no TextMesh on its object");
}

void FloatingText::Start() {
    if (GraphicEffectsContainer* effects = GraphicEffectsContainer::instance())
        gameObject().SetParent(&effects->gameObject(), true);
    else
        Log::Warning(type().name + ": no GraphicEffectsContainer in the scene; a game reset will not clear it");
    StartRoutine(MoveUpAnimation());
    StartRoutine(FadeOutAnimation());
    Destroy(&gameObject(), destroyTime);
}

Routine FloatingText::MoveUpAnimation() {
    for (;;) {
        Vector3 p = transform().position();
        transform().setPosition({p.x, p.y + Time::deltaTime() * moveUpVelocity, 0});
        co_await WaitForEndOfFrame{};
    }
}

Routine FloatingText::FadeOutAnimation() {
    if (!textMesh) co_return;
    Color target = textMesh->color;
    target.a = 0;
    while (textMesh && !(textMesh->color == target)) {
        float share = std::min(Time::deltaTime() * fadeVelocity, 1.0f);
        textMesh->color = textMesh->color + (target - textMesh->color) * share;
        co_await WaitForEndOfFrame{};
    }
}

}  // namespace bs
