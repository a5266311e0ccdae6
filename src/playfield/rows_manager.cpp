#include "playfield/rows_manager.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "playfield/brick.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "shooting/balls_container.h"

namespace bs {

BS_REGISTER_COMPONENT(RowsManager)

void RowsManager::Describe(TypeBuilder<RowsManager>& t) {
    t.Shown("isScrollingRows", &RowsManager::isScrollingRows)
        .Shown("waitingForVolley", &RowsManager::waitingForVolley)
        .Requires<GameManager>()
        .Requires<BallsContainer>()
        .Requires<ScoreHandler>();
}

bool RowsManager::GameIsOn() const { return Need<GameManager>().gameState == GameState::game; }

int RowsManager::BallsInPlay() const { return Need<BallsContainer>().childCount(); }

void RowsManager::Awake() { Need<GameManager>().gameReset.Connect(*this, &RowsManager::Reset); }

void RowsManager::Start() {
    if (turnRoutine_.done()) turnRoutine_ = StartRoutine(CheckIfHaveToSpawnNewRow());
}

void RowsManager::CreateNewRow() {
    if (rowWanted.listenerCount() == 0) Log::Warning("RowsManager: no RowsGenerator; no row created");
    rowWanted.Emit();
}

void RowsManager::AddRow(Row& row) {
    rows_.emplace_back(&row);
    row.leaving.Connect(*this, [this, ref = Ref<Row>(&row)] {
        if (const Row* r = ref.get()) ForgetRow(*r);
    });
}

void RowsManager::ForgetRow(const Row& row) {
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [&row](const Ref<Row>& r) { return r.get() == &row; }),
                rows_.end());
}

Routine RowsManager::CheckIfHaveToSpawnNewRow() {
    for (;;) {
        while (!GameIsOn()) co_await WaitForEndOfFrame{};
        while (BallsInPlay() > 0) co_await WaitForEndOfFrame{};
        if (skipNextRow_) {
            skipNextRow_ = false;
        } else {
            CreateNewRow();
            StartRoutine(TranslateRowsDown());
            Need<ScoreHandler>().increaseScore(1);
            StartRoutine(AnnounceTurnOnceDealt());
        }
        // At least one frame, then until a volley has put balls in play.
        waitingForVolley = true;
        int n = 0;
        do {
            n = BallsInPlay();
            co_await WaitForEndOfFrame{};
        } while (n == 0);
        waitingForVolley = false;
    }
}

Routine RowsManager::TranslateRowsDown() {
    isScrollingRows = true;
    std::vector<Ref<Row>> copy = rows_;
    for (const Ref<Row>& row : copy)
        if (row) StartRoutine(row->MoveDown());
    // All rows move the same distance at the same speed: the newest one stands for all.
    while (!rows_.empty() && rows_.back() && rows_.back()->isScrollingDown) co_await WaitForEndOfFrame{};
    isScrollingRows = false;
    co_await WaitForNextFrame{};
}

Routine RowsManager::AnnounceTurnOnceDealt() {
    // The new bricks take their life and turn when they start, at the next frame's start.
    co_await WaitForEndOfFrame{};
    co_await WaitForNextFrame{};
    // Kept with the rows at their resting places, before the first ball of the turn flies.
    if (GameIsOn() && BallsInPlay() == 0) turnDealt.Emit();
}

void RowsManager::DestroyFirstRow() {
    rows_.erase(std::remove(rows_.begin(), rows_.end(), Ref<Row>()), rows_.end());
    if (rows_.empty()) return;
    Row* first = rows_.front().get();
    first->DestroyThisRow();
}

void RowsManager::ResumeAtAim() { skipNextRow_ = true; }

void RowsManager::Reset() {
    StopAllRoutines();
    skipNextRow_ = false;
    isScrollingRows = false;
    waitingForVolley = false;
    std::vector<Ref<Row>> copy = rows_;
    for (const Ref<Row>& row : copy)
        if (row) row->DestroyThisRow();
    rows_.clear();
    turnRoutine_ = StartRoutine(CheckIfHaveToSpawnNewRow());
}

void RowsManager::RefreshBrickColors() {
    for (Row* row : liveRows())
        for (const Ref<RowObject>& obj : row->rowObjects)
            if (obj && obj->objectType == RowObject::ObjectType::BRICK && obj->brickComponent)
                obj->brickComponent->SetColorBasedOnLife();
}

std::vector<Row*> RowsManager::liveRows() const {
    std::vector<Row*> out;
    for (const Ref<Row>& row : rows_)
        if (row) out.push_back(row.get());
    return out;
}

}  // namespace bs
