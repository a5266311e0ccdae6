#pragma once
// What every brick and pickup shares: its kind, its row, its removal.
#include "platform/scene/scene.h"

namespace bs {

class Brick;
class PlusBonus;
class Coin;
class HorizontalBonus;
class VerticalBonus;
class BounceBonus;
class Row;

class RowObject : public Component {
    BS_COMPONENT(RowObject, Component)
public:
    /// The kind of a brick or pickup, also what the generator draws for a cell (NONE: the cell
    /// stays empty). Dumps and the saved run write the member names.
    BS_NESTED_ENUM(ObjectType, BRICK, PLUS, COIN, HORIZONTALBONUS, VERTICALBONUS, BOUNCEBONUS, NONE)

    /// The template that makes an object of `kind`; null for NONE.
    static const char* TemplateFor(ObjectType kind);

    Ref<Row> parentRow;
    Ref<Brick> brickComponent;
    Ref<PlusBonus> plusComponent;
    Ref<Coin> coinComponent;
    Ref<HorizontalBonus> horizontalBonusComponent;
    Ref<VerticalBonus> verticalBonusComponent;
    Ref<BounceBonus> bounceBonusComponent;
    ObjectType objectType = ObjectType::NONE;
    /// Set by a used pickup; the object goes when its row next starts to descend.
    bool hasToBeDestroyedAtNextRowMoveDown = false;

    static void Describe(TypeBuilder<RowObject>& t);

    /// Caches the behaviour components and derives objectType from them.
    void GetComponentType();
    /// parentRow = the nearest Row on this object or its ancestors.
    void SetParentRow();
    /// Leaves the row's list and destroys the object at the end of the frame.
    void DestroySelf();

    void Awake() override;
    void Start() override;
};

}  // namespace bs
