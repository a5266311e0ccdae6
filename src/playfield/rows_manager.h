#pragma once
// The list of rows in play and the turn cycle: new row, descent, score.
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/signal.h"

namespace bs {

class Row;

class RowsManager : public Component, public Singleton<RowsManager> {
    BS_COMPONENT(RowsManager, Component)
public:
    /// True while TranslateRowsDown runs; a status flag only.
    bool isScrollingRows = false;
    /// True once this turn's row is in and until a volley puts balls in play: the board is
    /// ready for an aim when the rows have also stopped scrolling.
    bool waitingForVolley = false;
    /// A turn's row is dealt and every row rests where it stops, before the first ball of the
    /// turn flies: the board is at the start of a turn.
    Signal<> turnDealt;
    /// A new row is wanted at the top (the generator deals it and hands it to AddRow).
    Signal<> rowWanted;

    static void Describe(TypeBuilder<RowsManager>& t);

    /// Rows in creation order; entry 0 is the oldest still present. Changed only through the
    /// operations below.
    const std::vector<Ref<Row>>& rows() const { return rows_; }
    /// Asks for a new row (rowWanted); the generator's row comes back through AddRow.
    void CreateNewRow();
    /// Appends a row made elsewhere (the generator's bounce row, a restored run).
    void AddRow(Row& row);
    /// Drops `row` from the rows; nothing when it is not there.
    void ForgetRow(const Row& row);
    /// The endless turn routine.
    Routine CheckIfHaveToSpawnNewRow();
    /// Moves every row down one grid step.
    Routine TranslateRowsDown();
    /// Says turnDealt once the new row is dealt, unless a volley already started.
    Routine AnnounceTurnOnceDealt();
    /// Removes the oldest row at once; nothing when there are no rows.
    void DestroyFirstRow();
    /// Stops every routine, removes all rows and restarts the turn routine.
    void Reset();
    /// Sets every brick's colour from its life at once.
    void RefreshBrickColors();
    /// The rows still alive, oldest first (for state dumps).
    std::vector<Row*> liveRows() const;
    /// The next turn starts at the aim, without a new row: the rows in play were restored.
    void ResumeAtAim();

    void Awake() override;
    void Start() override;

private:
    bool GameIsOn() const;
    int BallsInPlay() const;

    std::vector<Ref<Row>> rows_;
    // One turn routine at a time: a Reset before the first frame has already started it.
    RoutineHandle turnRoutine_;
    bool skipNextRow_ = false;
};

}  // namespace bs
