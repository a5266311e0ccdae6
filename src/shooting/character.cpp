#include "shooting/character.h"

#include "shooting/main_ball.h"
#include "shooting/pointer.h"

namespace bs {

BS_REGISTER_COMPONENT(Character)

void Character::Describe(TypeBuilder<Character>& t) { t.Requires<MainBall>().Requires<Pointer>(); }

void Character::Awake() {
    originalPosition = transform().position();
}

void Character::HideBallSprite() { Need<MainBall>().gameObject().SetActive(false); }

void Character::ShowBallSprite() { Need<MainBall>().gameObject().SetActive(true); }

void Character::Update() {
    transform().setPosition({Need<Pointer>().transform().position().x, originalPosition.y, originalPosition.z});
}

}  // namespace bs
