#pragma once
// The player's lifetime statistics: counts kept in the store under keys of their own, raised
// where the game counts (a game begun, a brick broken, a volley fired, a continue watched, a
// game finished). Counts of a turn wait for the turn's kept run (HostStorage::
// SetAllWithNextChange), so a store never holds a turn's counts without the run that follows
// them, and no count goes back under a kill.
#include <string_view>
#include <vector>

#include "platform/data/json.h"
#include "platform/store/store_entries.h"

namespace bs {

class PlayStatistics {
public:
    /// How many finished games the average is taken over.
    static constexpr int kLastGamesKept = 10;

    int bricksBroken = 0;
    int ballsFired = 0;
    /// Coins added to the balance (pickups, videos) and coins paid in the shop.
    int coinsEarned = 0;
    int coinsSpent = 0;
    /// Continues taken by watching their video to the end.
    int continuesWatched = 0;
    int dailyRunsPlayed = 0;
    /// The best score of any daily run, whatever its day.
    int bestDaily = 0;
    /// The most bricks one volley broke.
    int longestVolley = 0;
    /// Scores of the finished games, the latest last, at most kLastGamesKept.
    std::vector<int> lastGames;

    /// Reads every count from the store (a hand-edited value is clamped to 0..INT_MAX).
    void Load();
    /// A volley of `balls` leaves the launcher: its bricks count from 0.
    void VolleyFired(int balls);
    /// A brick of the volley in flight broke.
    void BrickBroken();
    void ContinueWatched();
    /// A daily run reached `score`: a new best daily joins `records`, the turn's points.
    void DailyScored(int score, StoreEntries& records);
    /// The game in play finished at `score`; stored at once, with the points still waiting.
    void GameFinished(int score);
    /// Entries for the coin balance's write (kept both or neither).
    void AddCoinsEarned(int coins, StoreEntries& entries);
    void AddCoinsSpent(int coins, StoreEntries& entries);
    /// The average of lastGames, 0 when there is none.
    double AverageOfLastGames() const;
    /// Every count by its dump name.
    Json ToJson() const;

    static constexpr std::string_view kBricksBrokenKey = "BRICKSBROKEN";
    static constexpr std::string_view kBallsFiredKey = "BALLSFIRED";
    static constexpr std::string_view kCoinsEarnedKey = "COINSEARNED";
    static constexpr std::string_view kCoinsSpentKey = "COINSSPENT";
    static constexpr std::string_view kContinuesWatchedKey = "CONTINUESWATCHED";
    static constexpr std::string_view kDailyRunsPlayedKey = "DAILYRUNSPLAYED";
    static constexpr std::string_view kBestDailyKey = "BESTDAILY";
    static constexpr std::string_view kLongestVolleyKey = "LONGESTVOLLEY";
    /// The last games' scores as a text of comma-separated numbers.
    static constexpr std::string_view kLastGamesKey = "LASTGAMES";

private:
    int volleyBricks_ = 0;
};

}  // namespace bs
