#include "shooting/character.h"

#include "shooting/main_ball.h"
#include "shooting/pointer.h"

namespace bs {

BS_REGISTER_COMPONENT(Character)

void Character::Describe(TypeBuilder<Character>&) {}

void Character::Awake() {
    originalPosition = transform().position();
}

void Character::HideBallSprite() {
    if (MainBall::instance()) MainBall::instance()->gameObject().SetActive(false);
}

void Character::ShowBallSprite() {
    if (MainBall::instance()) MainBall::instance()->gameObject().SetActive(true);
}

void Character::Update() {
    if (!Pointer::instance()) return;
    transform().setPosition({Pointer::instance()->transform().position().x, originalPosition.y, originalPosition.z});
}

}  // namespace bs
