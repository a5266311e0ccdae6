#include "shooting/available_balls_text.h"
#include "platform/scene/field_checks.h"

#include <algorithm>
#include <string>

#include "shooting/balls_container.h"
#include "shooting/scale_step.h"
#include "shooting/shoot_handler.h"

namespace bs {

BS_REGISTER_COMPONENT(AvailableBallsText)

void AvailableBallsText::Describe(TypeBuilder<AvailableBallsText>& t) {
    t.Field("animationVelocity", &AvailableBallsText::animationVelocity, AboveZero{1000})
        .Shown("isHidden", &AvailableBallsText::isHidden)
        .Shown("textToShow", &AvailableBallsText::textToShow)
        .Requires<ShootHandler>()
        .Requires<BallsContainer>();
}

void AvailableBallsText::Awake() {
    text = GetComponent<TextMesh>();
    if (!text) Log::Warning("AvailableBallsText: no TextMesh on \"" + gameObject().path() + "\"");
    originalScale = transform().localScale().xy();
}

void AvailableBallsText::Update() {
    const ShootHandler& shoot = Need<ShootHandler>();
    if (shoot.isShooting) {
        // A +1 ring caught while the volley still fires takes the count below 0; the player
        // sees no negative number of balls, the count itself stays as it is.
        textToShow = std::to_string(std::max(shoot.ballsToShoot, 0));
        if (!isHidden && shoot.ballsToShoot == 0) Hide();
    } else if (!isHidden) {
        textToShow = std::to_string(shoot.ammos);
    }
    if (text) text->text = "x" + textToShow;
}

void AvailableBallsText::Hide() {
    // A regrowth still running from the last volley would pull against this squash for ever.
    StopRoutine(showEffect_);
    StopRoutine(hideEffect_);
    hideEffect_ = StartRoutine(HideEffect());
    showEffect_ = StartRoutine(ShowEffect());
}

void AvailableBallsText::Show() {
    StopRoutine(showEffect_);
    showEffect_ = StartRoutine(ShowEffect());
}

Routine AvailableBallsText::HideEffect() {
    isHidden = true;
    Vector2 target{originalScale.x, 0};
    do co_await WaitForEndOfFrame{};
    while (!StepScaleTowards(transform(), target, animationVelocity));
}

Routine AvailableBallsText::ShowEffect() {
    do co_await WaitForEndOfFrame{};
    while (Need<BallsContainer>().childCount() > 0);
    isHidden = false;
    // A squash still running would pull against the regrowth step for step, forever.
    StopRoutine(hideEffect_);
    while (!StepScaleTowards(transform(), originalScale, animationVelocity)) co_await WaitForEndOfFrame{};
}

}  // namespace bs
