#include "flow/score_handler.h"

#include <climits>

#include "flow/game_manager.h"
#include "game/execution_order.h"
#include "platform/host/host_sdk.h"

namespace bs {

BS_REGISTER_COMPONENT(ScoreHandler)

namespace {
std::string CheckKey(const std::string& key) { return key.empty() ? "store key must not be empty" : ""; }
}  // namespace

void ScoreHandler::Describe(TypeBuilder<ScoreHandler>& t) {
    // The records come from the store in Awake.
    t.Shown("score", &ScoreHandler::score)
        .Shown("lifetimeScore", &ScoreHandler::lifetimeScore)
        .Shown("highScore", &ScoreHandler::highScore)
        .Shown("specialPoints", &ScoreHandler::specialPoints)
        .Shown("numberOfGames", &ScoreHandler::numberOfGames)
        .Field("highScoreDisksName", &ScoreHandler::highScoreDisksName, CheckKey)
        .Field("specialPointsDisksName", &ScoreHandler::specialPointsDisksName, CheckKey)
        .Field("numberOfGamesDisksName", &ScoreHandler::numberOfGamesDisksName, CheckKey)
        .Field("lifeTimeScoreDisksName", &ScoreHandler::lifeTimeScoreDisksName, CheckKey)
        .Field("dailyBestDisksName", &ScoreHandler::dailyBestDisksName, CheckKey)
        .Field("dailyBestDateDisksName", &ScoreHandler::dailyBestDateDisksName, CheckKey)
        .Shown("dailyBest", &ScoreHandler::dailyBest)
        .Shown("dailyBestDate", &ScoreHandler::dailyBestDate)
        .Shown("newBest", &ScoreHandler::newBest)
        .Method("incrementNumberOfGames", &ScoreHandler::incrementNumberOfGames)
        .Method("saveSpecialPointsToDisks", &ScoreHandler::saveSpecialPointsToDisks)
        .Method("saveHighScoreToPrefs", &ScoreHandler::saveHighScoreToPrefs)
        .Method("saveLifeTimeScoreToPrefs", &ScoreHandler::saveLifeTimeScoreToPrefs)
        .Method("reset", &ScoreHandler::reset)
        .Order(ExecutionOrder::ScoreHandler)
        .Requires<GameManager>();
}

void ScoreHandler::Awake() {
    loadHighScoreFromPrefs();
    loadLifeTimeScoreFromPrefs();
    loadSpecialPointsFromDisks();
    loadNumberOfGamesFromDisks();
    dailyBest = HostStorage::GetInt(dailyBestDisksName, 0, 0, INT_MAX);
    dailyBestDate = HostStorage::GetInt(dailyBestDateDisksName, 0, 0, INT_MAX);
    stats.Load();
    Need<GameManager>().gameEnded.Connect(*this, &ScoreHandler::OnGameEnded);
}

void ScoreHandler::OnGameEnded() { stats.GameFinished(score); }

void ScoreHandler::increaseScore(int valueToAdd) {
    // Held at the top of int's range, so a stored record never wraps round to a negative one.
    score = SaturatingAdd(score, valueToAdd);
    lifetimeScore = SaturatingAdd(lifetimeScore, valueToAdd);
    StoreEntries records{{lifeTimeScoreDisksName, static_cast<long long>(lifetimeScore)}};
    // A daily run counts for its day's best, apart from the game's own record. The day's best
    // is kept for the latest day played: a run of an earlier day finished later leaves it be.
    if (const int day = Need<GameManager>().dailyDate; day != 0) {
        stats.DailyScored(score, records);
        if (day >= dailyBestDate && score > DailyBestOf(day)) {
            dailyBest = score;
            dailyBestDate = day;
            newBest = true;
            records.insert_or_assign(dailyBestDisksName, static_cast<long long>(score));
            records.insert_or_assign(dailyBestDateDisksName, static_cast<long long>(day));
        }
    } else if (score > highScore) {
        // Strictly greater: reaching the record again writes nothing.
        highScore = score;
        newBest = true;
        records.insert_or_assign(highScoreDisksName, static_cast<long long>(highScore));
    }
    // Points come as a row is dealt: they reach the store with what ends the turn, its kept run
    // or the game's end (SavedRun), so a store never holds a turn's points without the kept
    // run that follows them, nor a finished game's run with the game's records.
    HostStorage::SetAllWithNextChange(records);
}

void ScoreHandler::increaseSpecialPoints(int valueToAdd) {
    specialPoints = SaturatingAdd(specialPoints, valueToAdd);
    StoreEntries entries{{specialPointsDisksName, static_cast<long long>(specialPoints)}};
    stats.AddCoinsEarned(valueToAdd, entries);
    HostStorage::SetAll(entries);
}

void ScoreHandler::removeSpecialPoints(int specialPointsToRemove) {
    specialPoints = SaturatingSubtract(specialPoints, specialPointsToRemove);
}

void ScoreHandler::spendSpecialPoints(int price, StoreEntries alsoStored) {
    removeSpecialPoints(price);
    stats.AddCoinsSpent(price, alsoStored);
    alsoStored.insert_or_assign(specialPointsDisksName, static_cast<long long>(specialPoints));
    HostStorage::SetAll(alsoStored);
}

void ScoreHandler::incrementNumberOfGames() {
    numberOfGames = SaturatingAdd(numberOfGames, 1);
    StoreEntries counts{{numberOfGamesDisksName, static_cast<long long>(numberOfGames)}};
    if (Need<GameManager>().dailyDate != 0) {
        stats.dailyRunsPlayed = SaturatingAdd(stats.dailyRunsPlayed, 1);
        counts.insert_or_assign(std::string(PlayStatistics::kDailyRunsPlayedKey), static_cast<long long>(stats.dailyRunsPlayed));
    }
    HostStorage::SetAll(counts);
}

void ScoreHandler::saveSpecialPointsToDisks() { HostStorage::SetInt(specialPointsDisksName, specialPoints); }
void ScoreHandler::saveHighScoreToPrefs() { HostStorage::SetInt(highScoreDisksName, highScore); }
void ScoreHandler::saveLifeTimeScoreToPrefs() { HostStorage::SetInt(lifeTimeScoreDisksName, lifetimeScore); }
// Every record counts up from 0 and stops at int's top; a store edited by hand may hold
// anything, which is clamped into that range (or read as 0 when it is no number), with a log line.
void ScoreHandler::loadSpecialPointsFromDisks() { specialPoints = HostStorage::GetInt(specialPointsDisksName, 0, 0, INT_MAX); }
void ScoreHandler::loadHighScoreFromPrefs() { highScore = HostStorage::GetInt(highScoreDisksName, 0, 0, INT_MAX); }
void ScoreHandler::loadLifeTimeScoreFromPrefs() { lifetimeScore = HostStorage::GetInt(lifeTimeScoreDisksName, 0, 0, INT_MAX); }
void ScoreHandler::loadNumberOfGamesFromDisks() { numberOfGames = HostStorage::GetInt(numberOfGamesDisksName, 0, 0, INT_MAX); }

int ScoreHandler::best() const {
    const int day = Need<GameManager>().dailyDate;
    return day != 0 ? DailyBestOf(day) : highScore;
}

void ScoreHandler::reset() {
    score = 0;
    newBest = false;
}

void ScoreHandler::Resume(int keptScore) {
    score = keptScore;
    newBest = keptScore > 0 && keptScore == best();
}

}  // namespace bs
