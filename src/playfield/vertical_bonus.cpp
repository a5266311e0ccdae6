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

void VerticalBonus::Describe(TypeBuilder<VerticalBonus>& t) { t.Requires<RowsManager>().Requires<SoundsManager>(); }

void VerticalBonus::Awake() {
    rowObject = GetComponent<RowObject>();
    laserEffect = GetComponent<LaserEffect>();
}

void VerticalBonus::DamageAllBricksInColumn() {
    const float x = transform().position().x;
    for (Row* row : Need<RowsManager>().liveRows()) {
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
    Need<SoundsManager>().PlayLaserAudio();
}

}  // namespace bs
