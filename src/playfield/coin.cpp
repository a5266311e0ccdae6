#include "playfield/coin.h"

#include "flow/score_handler.h"
#include "flow/sounds_manager.h"
#include "platform/physics/physics2d.h"
#include "playfield/ball_contact.h"
#include "playfield/row_object.h"

namespace bs {

BS_REGISTER_COMPONENT(Coin)

void Coin::Describe(TypeBuilder<Coin>&) {}

void Coin::Start() { rowObject = GetComponent<RowObject>(); }

void Coin::OnTriggerEnter2D(Collider2D& other) {
    if (!IsBallPart(&other.gameObject())) return;
    if (ScoreHandler::instance()) ScoreHandler::instance()->increaseSpecialPoints(1);
    else Log::Warning("Coin: no ScoreHandler; the coin is not counted");
    Instantiate(Templates::Load("CoinPlus1"), transform().position(), 0);
    if (!rowObject) rowObject = GetComponent<RowObject>();
    if (rowObject) rowObject->DestroySelf();
    else Destroy(&gameObject());
    if (SoundsManager::instance()) SoundsManager::instance()->PlayCoinAudio();
}

}  // namespace bs
