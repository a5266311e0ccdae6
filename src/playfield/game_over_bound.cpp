#include "playfield/game_over_bound.h"

#include "flow/game_manager.h"
#include "platform/physics/physics2d.h"
#include "playfield/ball_contact.h"
#include "playfield/row_object.h"

namespace bs {

BS_REGISTER_COMPONENT(GameOverBound)

void GameOverBound::Describe(TypeBuilder<GameOverBound>& t) { t.Requires<GameManager>(); }

void GameOverBound::OnTriggerEnter2D(Collider2D& other) {
    GameObject& obj = other.gameObject();
    if (IsBallPart(&obj)) return;
    if (obj.CompareTag("Brick")) {
        // Once per brick: a row of k bricks ends the game k times in one step.
        Need<GameManager>().GameOver();
        return;
    }
    if (RowObject* rowObject = obj.GetComponent<RowObject>()) rowObject->DestroySelf();
}

}  // namespace bs
