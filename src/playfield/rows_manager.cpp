#include "playfield/rows_manager.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "flow/saved_run.h"
#include "flow/score_handler.h"
#include "playfield/brick.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_generator.h"
#include "shooting/balls_container.h"

namespace bs {

BS_REGISTER_COMPONENT(RowsManager)

namespace {
bool GameIsOn() { return GameManager::instance() && GameManager::instance()->gameState == GameState::game; }
int BallsInPlay() { return BallsContainer::instance() ? BallsContainer::instance()->childCount() : 0; }
}  // namespace

void RowsManager::Describe(TypeBuilder<RowsManager>& t) {
    t.Shown("isScrollingRows", &RowsManager::isScrollingRows)
        .Shown("waitingForVolley", &RowsManager::waitingForVolley)
        .Requires<GameManager>()
        .Requires<BallsContainer>()
        .Requires<ScoreHandler>();
}

void RowsManager::Start() {
    if (!GameManager::instance()) Log::Warning("RowsManager: no GameManager; no row will ever be created");
    if (!BallsContainer::instance()) Log::Warning("RowsManager: no BallsContainer; turns cannot follow the volleys");
    if (turnRoutine_.done()) turnRoutine_ = StartRoutine(CheckIfHaveToSpawnNewRow());
}

void RowsManager::CreateNewRow() {
    if (!RowsGenerator::instance()) {
        Log::Warning("RowsManager: no RowsGenerator; no row created");
        return;
    }
    rows.emplace_back(RowsGenerator::instance()->GenerateRow());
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
            if (ScoreHandler::instance()) ScoreHandler::instance()->increaseScore(1);
            else Log::Warning("RowsManager: no ScoreHandler; the new row's bricks keep life 0");
            StartRoutine(KeepTurnOnceDealt());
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
    std::vector<Ref<Row>> copy = rows;
    for (const Ref<Row>& row : copy)
        if (row) StartRoutine(row->MoveDown());
    // All rows move the same distance at the same speed: the newest one stands for all.
    while (!rows.empty() && rows.back() && rows.back()->isScrollingDown) co_await WaitForEndOfFrame{};
    isScrollingRows = false;
    co_await WaitForNextFrame{};
}

Routine RowsManager::KeepTurnOnceDealt() {
    // The new bricks take their life and turn when they start, at the next frame's start.
    co_await WaitForEndOfFrame{};
    co_await WaitForNextFrame{};
    // Kept with the rows at their resting places, before the first ball of the turn flies.
    if (GameIsOn() && BallsInPlay() == 0 && SavedRun::instance()) SavedRun::instance()->Save();
}

void RowsManager::DestroyFirstRow() {
    rows.erase(std::remove(rows.begin(), rows.end(), Ref<Row>()), rows.end());
    if (rows.empty()) return;
    Row* first = rows.front().get();
    first->DestroyThisRow();
}

void RowsManager::ResumeAtAim() { skipNextRow_ = true; }

void RowsManager::Reset() {
    StopAllRoutines();
    skipNextRow_ = false;
    isScrollingRows = false;
    waitingForVolley = false;
    std::vector<Ref<Row>> copy = rows;
    for (const Ref<Row>& row : copy)
        if (row) row->DestroyThisRow();
    rows.clear();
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
    for (const Ref<Row>& row : rows)
        if (row) out.push_back(row.get());
    return out;
}

}  // namespace bs
