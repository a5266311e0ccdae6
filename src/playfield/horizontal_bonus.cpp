#include "playfield/horizontal_bonus.h"

#include "flow/sounds_manager.h"
#include "platform/physics/physics2d.h"
#include "playfield/ball_contact.h"
#include "playfield/brick.h"
#include "playfield/laser_effect.h"
#include "playfield/row.h"
#include "playfield/row_object.h"

namespace bs {

BS_REGISTER_COMPONENT(HorizontalBonus)

void HorizontalBonus::Describe(TypeBuilder<HorizontalBonus>& t) { t.Requires<SoundsManager>(); }

void HorizontalBonus::Awake() {
    rowObject = GetComponent<RowObject>();
    laserEffect = GetComponent<LaserEffect>();
}

void HorizontalBonus::DamageAllBricksInRow() {
    Row* row = GetComponentInParent<Row>();
    if (!row) return;
    // Bricks leave their row only two waits later, but a copy keeps the walk safe anyway.
    std::vector<Ref<RowObject>> objects = row->rowObjects;
    for (const Ref<RowObject>& obj : objects)
        if (obj && obj->objectType == RowObject::ObjectType::BRICK && obj->brickComponent)
            obj->brickComponent->TakeDamage();
}

void HorizontalBonus::OnTriggerEnter2D(Collider2D& other) {
    if (!IsBallPart(&other.gameObject())) return;
    DamageAllBricksInRow();
    if (laserEffect) laserEffect->TriggerLaserEffect();
    if (rowObject) rowObject->hasToBeDestroyedAtNextRowMoveDown = true;
    Need<SoundsManager>().PlayLaserAudio();
}

}  // namespace bs
