#pragma once
// The run in progress, kept in the store at every turn boundary so a closed game can go on
// where it stood: one JSON value under one key, so a single write replaces it whole.
#include <cfloat>
#include <climits>
#include <string>

#include "platform/data/json_fwd.h"
#include "platform/scene/scene.h"

namespace bs {

/// What a real game can reach (SavedRun::Validate); a kept run beyond them is dropped before
/// anything is built. The defaults are the loosest any scene allows, for readers without one.
struct SavedRunLimits {
    /// The play area inside the walls, world units: every row object lies in it.
    float left = -FLT_MAX, right = FLT_MAX, bottom = -FLT_MAX, top = FLT_MAX;
    /// The launcher's local x.
    float launcherLeft = -FLT_MAX, launcherRight = FLT_MAX;
    /// Objects in one row: the columns (at most RowsGenerator::kMaxBricksPerRow).
    int columns = 20;
    /// Rows in all.
    int rows = 1000;
};

class SavedRun : public Component, public Singleton<SavedRun> {
    BS_COMPONENT(SavedRun, Component)
public:
    /// The layout written today; a stored run of any other layout is dropped.
    static constexpr int kLayoutVersion = 1;
    /// The key the run is stored under when no scene says otherwise.
    static constexpr const char* kDefaultStoreKey = "SAVEDRUN";
    /// Longest text read as a run; a real one is a few kilobytes.
    static constexpr size_t kMaxTextBytes = 1 << 20;

    using Limits = SavedRunLimits;

    std::string storeKey = kDefaultStoreKey;
    /// Where a daily run in progress is kept, apart from the normal one: each is continued,
    /// replaced and removed on its own.
    std::string dailyStoreKey = "SAVEDDAILYRUN";
    /// Whether the store holds a run that can be continued.
    bool present = false;
    /// Whether it holds a daily run that can be continued, today's or an earlier day's.
    bool dailyPresent = false;
    /// The day of that daily run (yyyymmdd), 0 when there is none.
    int dailyRunDate = 0;

    static void Describe(TypeBuilder<SavedRun>& t);

    /// The limits of the loaded scene: its play area, columns, and as many rows as fit
    /// between the top and bottom walls, twice over (the bounce pickups' one-object rows, and
    /// emptied rows that are still moving, come on top of the grid's).
    Limits SceneLimits() const;
    /// Empty when `run` is a complete run of today's layout that a game within `limits` can
    /// reach, otherwise what is wrong with it: every field is checked, numbers against the
    /// ranges of the counters (lives up to the score, balls up to one more than a +1 pickup
    /// in every cell of every row dealt), places against the play area, floats against a
    /// float's range.
    static std::string Validate(const Json& run, const Limits& limits = {});
    /// The run in `text` if it parses and validates; otherwise null, and `error` (when given)
    /// says why.
    static Json Parse(const std::string& text, const Limits& limits = {}, std::string* error = nullptr);
    /// The run stored under `key` if there is one and it parses and validates; otherwise null,
    /// and `error` (when given) says why ("" when there is none).
    static Json ReadStored(const std::string& key, const Limits& limits = {}, std::string* error = nullptr);

    /// The current board, score, balls, launcher, continue flag and random state as one value.
    Json Capture() const;
    /// Writes Capture() to the store in one write, under the key of the game's kind.
    void Save();
    /// Removes the stored run of the game's kind (normal or daily).
    void Discard();
    /// The score of the kept run of that kind (normal or daily); -1 when none can be continued.
    int KeptScore(bool daily) const;
    /// Rebuilds the stored normal run and enters the game at its aim; false (and the run
    /// dropped, with a log line) when it cannot be read. The run leaves the store before
    /// anything is built and comes back after the rebuilt board's first physics step, so a run
    /// that brings the program down while it is rebuilt is not offered again.
    bool Continue();
    /// The same for the kept daily run, of whichever day it is: it goes on as that day's run.
    bool ContinueDaily();

    void Awake() override;

private:
    // Drops an unreadable run with a log line; updates `present`, `dailyPresent` and
    // `dailyRunDate`.
    void Check();
    // Keeps the rebuilt run again once the board has gone through a physics step.
    Routine KeepOnceRunning();
    bool Resume(const std::string& key, bool daily);
    const std::string& ActiveKey() const;
};

}  // namespace bs
