#include "playfield/row.h"
#include "platform/scene/field_checks.h"

#include <algorithm>

#include "playfield/row_object.h"
#include "playfield/rows_generator.h"

namespace bs {

BS_REGISTER_COMPONENT(Row)

void Row::Describe(TypeBuilder<Row>& t) { t.Field("moveDownVelocity", &Row::moveDownVelocity, AboveZero{1000}); }

void Row::Awake() { StartRoutine(CheckIfEmpty()); }

// A row that goes some other way must not stay in the manager's list either.
void Row::OnDestroy() { Leave(); }

void Row::Leave() {
    if (left_) return;
    left_ = true;
    leaving.Emit();
}

Routine Row::MoveDown() {
    // Hosted by the manager: this row may be gone when the routine resumes.
    Ref<Row> self = this;
    isScrollingDown = true;
    DestroyObjectThatNeedToBeDestroyedAtRowMoveDown();
    // Rows are dealt under their generator, which knows the grid's step.
    const RowsGenerator* gen = GetComponentInParent<RowsGenerator>();
    if (!gen) Log::Warning("Row: not under a RowsGenerator; the row cannot know its step and stays");
    float step = gen ? gen->brickSideSize() + gen->spaceBetweenEachBrick : 0.0f;
    Vector2 target = transform().position().xy() - Vector2{0, step};
    scrollTarget_ = target;
    for (;;) {
        Vector2 p = transform().position().xy();
        if ((p - target).sqrMagnitude() < kEqualEpsilonSq) {
            isScrollingDown = false;
            co_return;
        }
        Vector2 next = Vector2::MoveTowards(p, target, moveDownVelocity * Time::deltaTime());
        transform().setPosition({next.x, next.y, 0});
        co_await WaitForEndOfFrame{};
        if (!self) co_return;
    }
}

Routine Row::CheckIfEmpty() {
    auto empty = [this] {
        return std::none_of(rowObjects.begin(), rowObjects.end(), [](const Ref<RowObject>& o) { return bool(o); });
    };
    while (empty()) co_await WaitForEndOfFrame{};
    while (!empty()) co_await WaitForEndOfFrame{};
    while (isScrollingDown) co_await WaitForEndOfFrame{};
    DestroyThisRow();
}

void Row::DestroyObjectThatNeedToBeDestroyedAtRowMoveDown() {
    std::vector<Ref<RowObject>> copy = rowObjects;
    for (const Ref<RowObject>& obj : copy)
        if (obj && obj->hasToBeDestroyedAtNextRowMoveDown) obj->DestroySelf();
}

bool Row::ContainsBrick() const {
    return std::any_of(rowObjects.begin(), rowObjects.end(), [](const Ref<RowObject>& o) {
        return o && o->objectType == RowObject::ObjectType::BRICK;
    });
}

Vector2 Row::restingPosition() const { return isScrollingDown ? scrollTarget_ : transform().position().xy(); }

bool Row::Remove(const RowObject* object) {
    auto it = std::find_if(rowObjects.begin(), rowObjects.end(),
                           [object](const Ref<RowObject>& o) { return o.get() == object; });
    if (it == rowObjects.end()) return false;
    rowObjects.erase(it);
    return true;
}

void Row::DestroyThisRow() {
    Leave();
    DestroyImmediate(&gameObject());
}

}  // namespace bs
