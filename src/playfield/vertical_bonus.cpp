#include "playfield/vertical_bonus.h"

#include "flow/sounds_manager.h"
#include "platform/physics/physics2d.h"
#include "playfield/ball_contact.h"
#include "playfield/brick.h"
#include "playfield/laser_effect.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_manager.h"

namespace bs {

BS_REGISTER_COMPONENT(VerticalBonus)

void VerticalBonus::Describe(TypeBuilder<VerticalBonus>&) {}

void VerticalBonus::Awake() {
    rowObject = GetComponent<RowObject>();
    laserEffect = GetComponent<LaserEffect>();
}

void VerticalBonus::DamageAllBricksInColumn() {
    if (!RowsManager::instance()) return;
    const float x = transform().position().x;
    for (Row* row : RowsManager::instance()->liveRows()) {
        std::vector<Ref<RowObject>> objects = row->rowObjects;
        for (const Ref<RowObject>& obj : objects) {
            if (!obj || obj->objectType != RowObject::ObjectType::BRICK || !obj->brickComponent) continue;
            // Every cell of a column is made at the same computed x and rows only move down.
            if (obj->transform().position().x == x) obj->brickComponent->TakeDamage();
        }
    }
}

void VerticalBonus::OnTriggerEnter2D(Collider2D& other) {
    if (!IsBallPart(&other.gameObject())) return;
    DamageAllBricksInColumn();
    if (laserEffect) laserEffect->TriggerLaserEffect();
    if (rowObject) rowObject->hasToBeDestroyedAtNextRowMoveDown = true;
    if (SoundsManager::instance()) SoundsManager::instance()->PlayLaserAudio();
}

}  // namespace bs
