#include "playfield/plus_bonus.h"

#include "flow/sounds_manager.h"
#include "platform/physics/physics2d.h"
#include "playfield/ball_contact.h"
#include "playfield/row_object.h"
#include "shooting/shoot_handler.h"

namespace bs {

BS_REGISTER_COMPONENT(PlusBonus)

void PlusBonus::Describe(TypeBuilder<PlusBonus>& t) { t.Requires<ShootHandler>().Requires<SoundsManager>(); }

void PlusBonus::Start() { rowObject = GetComponent<RowObject>(); }

void PlusBonus::OnTriggerEnter2D(Collider2D& other) {
    if (!IsBallPart(&other.gameObject())) return;
    Need<ShootHandler>().ammos += 1;
    Instantiate(Templates::Load("BallPlus1"), transform().position(), 0);
    if (!rowObject) rowObject = GetComponent<RowObject>();
    if (rowObject) rowObject->DestroySelf();
    else Destroy(&gameObject());
    Need<SoundsManager>().PlayPlusOneAudio();
}

}  // namespace bs
