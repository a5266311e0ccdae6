#include "playfield/row_object.h"

#include "playfield/bounce_bonus.h"
#include "playfield/brick.h"
#include "playfield/coin.h"
#include "playfield/horizontal_bonus.h"
#include "playfield/plus_bonus.h"
#include "playfield/row.h"
#include "playfield/vertical_bonus.h"

namespace bs {

BS_REGISTER_COMPONENT(RowObject)

void RowObject::Describe(TypeBuilder<RowObject>& t) {
    t.Shown("hasToBeDestroyedAtNextRowMoveDown", &RowObject::hasToBeDestroyedAtNextRowMoveDown);
}

const char* RowObject::TemplateFor(ObjectType kind) {
    switch (kind) {
        case ObjectType::BRICK: return "Brick";
        case ObjectType::PLUS: return "PlusBonus";
        case ObjectType::COIN: return "Coin";
        case ObjectType::HORIZONTALBONUS: return "HorizontalBonus";
        case ObjectType::VERTICALBONUS: return "VerticalBonus";
        case ObjectType::BOUNCEBONUS: return "BounceBonus";
        case ObjectType::NONE: return nullptr;
    }
    return nullptr;
}

void RowObject::Awake() { GetComponentType(); }

void RowObject::Start() { SetParentRow(); }

void RowObject::GetComponentType() {
    objectType = ObjectType::NONE;
    // Checked in this order; a later kind wins when an object carries several.
    brickComponent = GetComponent<Brick>();
    if (brickComponent) objectType = ObjectType::BRICK;
    plusComponent = GetComponent<PlusBonus>();
    if (plusComponent) objectType = ObjectType::PLUS;
    coinComponent = GetComponent<Coin>();
    if (coinComponent) objectType = ObjectType::COIN;
    horizontalBonusComponent = GetComponent<HorizontalBonus>();
    if (horizontalBonusComponent) objectType = ObjectType::HORIZONTALBONUS;
    verticalBonusComponent = GetComponent<VerticalBonus>();
    if (verticalBonusComponent) objectType = ObjectType::VERTICALBONUS;
    bounceBonusComponent = GetComponent<BounceBonus>();
    if (bounceBonusComponent) objectType = ObjectType::BOUNCEBONUS;
}

void RowObject::SetParentRow() { parentRow = GetComponentInParent<Row>(); }

void RowObject::DestroySelf() {
    // Contacts can come before this object's first frame.
    if (!parentRow) SetParentRow();
    if (parentRow) parentRow->Remove(this);
    Destroy(&gameObject());
}

}  // namespace bs
