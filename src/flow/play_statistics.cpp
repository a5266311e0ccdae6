#include "flow/play_statistics.h"

#include <algorithm>
#include <climits>
#include <sstream>

#include "platform/base/log.h"
#include "platform/base/math.h"
#include "platform/host/host_sdk.h"

namespace bs {

namespace {
int Read(std::string_view key) { return HostStorage::GetInt(key, 0, 0, INT_MAX); }
long long Stored(int value) { return static_cast<long long>(value); }
}  // namespace

void PlayStatistics::Load() {
    bricksBroken = Read(kBricksBrokenKey);
    ballsFired = Read(kBallsFiredKey);
    coinsEarned = Read(kCoinsEarnedKey);
    coinsSpent = Read(kCoinsSpentKey);
    continuesWatched = Read(kContinuesWatchedKey);
    dailyRunsPlayed = Read(kDailyRunsPlayedKey);
    bestDaily = Read(kBestDailyKey);
    longestVolley = Read(kLongestVolleyKey);
    lastGames.clear();
    // Anything but non-negative numbers is a hand-edited text: its games are dropped, with a line.
    const std::string text = HostStorage::GetString(kLastGamesKey, "");
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        char* end = nullptr;
        const long value = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || value < 0 || value > INT_MAX) {
            Log::Warning("PlayStatistics: " + std::string(kLastGamesKey) + " holds \"" + text + "\"; the last games are dropped");
            lastGames.clear();
            break;
        }
        lastGames.push_back(static_cast<int>(value));
    }
    if (lastGames.size() > kLastGamesKept) lastGames.erase(lastGames.begin(), lastGames.end() - kLastGamesKept);
}

void PlayStatistics::VolleyFired(int balls) {
    volleyBricks_ = 0;
    ballsFired = SaturatingAdd(ballsFired, balls);
    HostStorage::SetAllWithNextChange({{std::string(kBallsFiredKey), Stored(ballsFired)}});
}

void PlayStatistics::BrickBroken() {
    bricksBroken = SaturatingAdd(bricksBroken, 1);
    volleyBricks_ = SaturatingAdd(volleyBricks_, 1);
    StoreEntries counts{{std::string(kBricksBrokenKey), Stored(bricksBroken)}};
    if (volleyBricks_ > longestVolley) {
        longestVolley = volleyBricks_;
        counts.insert_or_assign(std::string(kLongestVolleyKey), Stored(longestVolley));
    }
    HostStorage::SetAllWithNextChange(counts);
}

void PlayStatistics::ContinueWatched() {
    continuesWatched = SaturatingAdd(continuesWatched, 1);
    // With the continue's kept run, which the continue writes next.
    HostStorage::SetAllWithNextChange({{std::string(kContinuesWatchedKey), Stored(continuesWatched)}});
}

void PlayStatistics::DailyScored(int score, StoreEntries& records) {
    if (score <= bestDaily) return;
    bestDaily = score;
    records.insert_or_assign(std::string(kBestDailyKey), Stored(bestDaily));
}

void PlayStatistics::GameFinished(int score) {
    lastGames.push_back(score);
    if (lastGames.size() > kLastGamesKept) lastGames.erase(lastGames.begin());
    std::string text;
    for (int s : lastGames) text += (text.empty() ? "" : ",") + std::to_string(s);
    // A finished game has no kept run to wait for: this change takes the game's last points.
    HostStorage::SetAll({{std::string(kLastGamesKey), text}});
}

void PlayStatistics::AddCoinsEarned(int coins, StoreEntries& entries) {
    coinsEarned = SaturatingAdd(coinsEarned, coins);
    entries.insert_or_assign(std::string(kCoinsEarnedKey), Stored(coinsEarned));
}

void PlayStatistics::AddCoinsSpent(int coins, StoreEntries& entries) {
    coinsSpent = SaturatingAdd(coinsSpent, coins);
    entries.insert_or_assign(std::string(kCoinsSpentKey), Stored(coinsSpent));
}

double PlayStatistics::AverageOfLastGames() const {
    if (lastGames.empty()) return 0;
    long long sum = 0;
    for (int s : lastGames) sum += s;
    return static_cast<double>(sum) / static_cast<double>(lastGames.size());
}

Json PlayStatistics::ToJson() const {
    Json games = Json::array();
    for (int s : lastGames) games.push_back(s);
    return {{"bricksBroken", bricksBroken},
            {"ballsFired", ballsFired},
            {"coinsEarned", coinsEarned},
            {"coinsSpent", coinsSpent},
            {"continuesWatched", continuesWatched},
            {"dailyRunsPlayed", dailyRunsPlayed},
            {"bestDaily", bestDaily},
            {"longestVolley", longestVolley},
            {"lastGames", games},
            {"averageOfLastGames", AverageOfLastGames()}};
}

}  // namespace bs
