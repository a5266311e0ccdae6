#include "shooting/help_line.h"

#include <algorithm>
#include <cmath>

#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "game/execution_order.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/field_checks.h"
#include "settings/settings.h"
#include "shooting/bounce_guide_path.h"
#include "shooting/drag_handler.h"
#include "shooting/main_ball.h"

namespace bs {

BS_REGISTER_COMPONENT(HelpLine)

void HelpLine::Describe(TypeBuilder<HelpLine>& t) {
    t.Field("pointerScaleRatio", &HelpLine::pointerScaleRatio)
        .Field("guideReach", &HelpLine::guideReach, AboveZero{1000})
        .Field("bounceStretch", &HelpLine::bounceStretch, AboveZero{1000})
        .Shown("bounceShown", &HelpLine::bounceShown)
        .Shown("bounceHit", &HelpLine::bounceHit)
        .Order(ExecutionOrder::HelpLine)
        .Requires<GameManager>()
        .Requires<ScoreHandler>()
        .Requires<DragHandler>()
        .Requires<MainBall>();
}

void HelpLine::Awake() {
    spriteRenderer = GetComponentInChildren<SpriteRenderer>(true);
    if (spriteRenderer) helpLineBaseColor = spriteRenderer->color;
    else Log::Warning("HelpLine: no SpriteRenderer on \"" + gameObject().path() + "\" or below it");
    helpLineHiddenAlphaColor = helpLineBaseColor;
    helpLineHiddenAlphaColor.a = 0;
    if (!spriteRenderer) return;
    // The dots run from the line's origin along +y: their far end at scale 1 is the unit.
    GameObject& dots = spriteRenderer->gameObject();
    const float offset = &dots == &gameObject() ? 0.0f : dots.transform.localPosition().y;
    unitLength_ = offset + spriteRenderer->size.y / 2;
    // The reflected stretch draws the same dots from its own origin, in world space.
    GameObject& holder = GameObject::Create("BounceGuide");
    GameObject& copy = GameObject::Create("Dots", &holder);
    copy.transform.setLocalPosition({0, offset, 0});
    SpriteRenderer& r = copy.AddComponent<SpriteRenderer>();
    r.sprite = spriteRenderer->sprite;
    r.size = spriteRenderer->size;
    r.color = spriteRenderer->color;
    r.sortingOrder = spriteRenderer->sortingOrder;
    holder.SetActive(false);
    bounceLine = &holder;
}

void HelpLine::OnDestroy() {
    if (bounceLine) Destroy(bounceLine.get());
}

bool HelpLine::LayBounceGuide(float width) {
    const Physics2D* physics = Physics2D::instance();
    GameObject* ball = Need<MainBall>().launcherBall();
    const CircleCollider2D* circle = ball ? ball->GetComponentInChildren<CircleCollider2D>() : nullptr;
    if (!physics || !circle || unitLength_ <= 0) return false;
    const float a = transform().rotation() * kDegToRad;
    const Vector2 direction{-std::sin(a), std::cos(a)};
    const Vector3 from = ball->transform.position();
    std::optional<BounceGuidePath> path = BounceGuidePath::Trace(*physics, from.xy(), direction, circle->worldRadius(),
                                                                 circle->gameObject().layer, guideReach, bounceStretch);
    if (!path) return false;
    bounceShown = true;
    bounceHit = path->hit;
    // The line starts at the launcher, a little behind the ball's centre.
    const Vector3 origin = transform().position();
    const float first = Vector2::Distance(origin.xy(), path->hit);
    transform().setLocalScale({width, first / unitLength_, 0});
    Transform& stretch = bounceLine->transform;
    stretch.setPosition({path->hit.x, path->hit.y, origin.z});
    stretch.setRotation(std::atan2(-path->reflected.x, path->reflected.y) / kDegToRad);
    stretch.setLocalScale({width, path->stretchLength / unitLength_, 0});
    return true;
}

Color HelpLine::helpLineColor() {
    int limit = Need<GameManager>().hideHelpLineAfterXScore;
    // A limit of 0 or less reads as "already reached" instead of dividing by it.
    float t = limit > 0 ? static_cast<float>(Need<ScoreHandler>().score) / static_cast<float>(limit) : 1.0f;
    return Color::Lerp(helpLineBaseColor, helpLineHiddenAlphaColor, std::clamp(t, 0.0f, 1.0f));
}

void HelpLine::Update() {
    const AimGuide guide =
        Settings::instance() ? static_cast<AimGuide>(Settings::instance()->Number(SettingsTable::aimGuide)) : AimGuide::fading;
    const Color color = guide == AimGuide::fading ? helpLineColor() : helpLineBaseColor;
    if (spriteRenderer) spriteRenderer->color = color;
    const DragHandler& drag = Need<DragHandler>();
    const bool wasShown = bounceShown;
    bounceShown = false;
    if (!drag.isDragging) {
        transform().setLocalScale({0, 0, 0});
    } else if (drag.isDraggingDown()) {
        float s = drag.DistanceBetweenStartTouchPointAndCurrentTouchPoint() * pointerScaleRatio;
        if (guide != AimGuide::bounce || !LayBounceGuide(s)) transform().setLocalScale({s, s, 0});
    } else {
        bounceShown = wasShown;  // an upward drag leaves the guide as it was, like the line
    }
    if (!bounceLine) return;
    bounceLine->SetActive(bounceShown);
    if (bounceShown)
        for (SpriteRenderer* r : bounceLine->GetComponentsInChildren<SpriteRenderer>(true)) r->color = color;
}

}  // namespace bs
