#include "playfield/coin.h"

#include "flow/score_handler.h"
#include "flow/sounds_manager.h"
#include "platform/physics/physics2d.h"
#include "playfield/ball_contact.h"
#include "playfield/row_object.h"

namespace bs {

BS_REGISTER_COMPONENT(Coin)

void Coin::Describe(TypeBuilder<Coin>& t) { t.Requires<ScoreHandler>().Requires<SoundsManager>(); }

void Coin::Start() { rowObject = GetComponent<RowObject>(); }

void Coin::OnTriggerEnter2D(Collider2D& other) {
    if (!IsBallPart(&other.gameObject())) return;
    Need<ScoreHandler>().increaseSpecialPoints(1);
    Instantiate(Templates::Load("CoinPlus1"), transform().position(), 0);
    if (!rowObject) rowObject = GetComponent<RowObject>();
    if (rowObject) rowObject->DestroySelf();
    else Destroy(&gameObject());
    Need<SoundsManager>().PlayCoinAudio();
}

}  // namespace bs
