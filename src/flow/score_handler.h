#pragma once
// The current game's score and the player records kept in the store between runs.
#include <string>

#include "flow/play_statistics.h"
#include "platform/scene/scene.h"
#include "platform/store/store_file.h"

namespace bs {

class ScoreHandler : public Component, public Singleton<ScoreHandler> {
    BS_COMPONENT(ScoreHandler, Component)
public:
    /// Points of the current game (one per row created); not stored.
    int score = 0;
    int lifetimeScore = 0;
    int highScore = 0;
    /// The coin balance; changed only by the operations below, which keep it within int.
    int specialPoints = 0;
    int numberOfGames = 0;

    std::string highScoreDisksName = "HIGHSCORE";
    std::string specialPointsDisksName = "SPECIALPOINTS";
    std::string numberOfGamesDisksName = "NUMBEROFGAMES";
    std::string lifeTimeScoreDisksName = "LIFETIMESCORE";
    /// The daily run's best score and the day (yyyymmdd) it was made on: one day's best at a
    /// time, a new day starting from 0.
    std::string dailyBestDisksName = "DAILYBEST";
    std::string dailyBestDateDisksName = "DAILYBESTDATE";
    int dailyBest = 0;
    int dailyBestDate = 0;
    /// The best daily-run score of the day `date` (0 when none is stored for it).
    int DailyBestOf(int date) const { return date != 0 && date == dailyBestDate ? dailyBest : 0; }
    /// The best the game in play is measured against: its day's best in a daily run, else the
    /// high score.
    int best() const;
    /// Whether the game in play has raised that best (cleared when a game starts).
    bool newBest = false;
    /// The lifetime statistics beyond the records above.
    PlayStatistics stats;

    static void Describe(TypeBuilder<ScoreHandler>& t);

    /// Adds to the score and the lifetime score; stores them and a beaten high score (or the
    /// day's best) with the store's next change (HostStorage::SetAllWithNextChange).
    void increaseScore(int valueToAdd);
    /// Adds coins and stores the balance (and the coins earned).
    void increaseSpecialPoints(int valueToAdd);
    /// Takes coins off without storing; the next storing operation writes the balance.
    void removeSpecialPoints(int specialPointsToRemove);
    /// Takes coins off and stores the balance together with `alsoStored` in one store write:
    /// kept across runs both or neither (a purchase and its price).
    void spendSpecialPoints(int price, StoreEntries alsoStored);
    /// Counts a game begun (and a daily run, in one) at once: a game is played once it starts.
    void incrementNumberOfGames();

    void saveSpecialPointsToDisks();
    void saveHighScoreToPrefs();
    void saveLifeTimeScoreToPrefs();
    void loadSpecialPointsFromDisks();
    void loadHighScoreFromPrefs();
    void loadLifeTimeScoreFromPrefs();
    void loadNumberOfGamesFromDisks();

    /// Zeroes the current game's score; the records stay.
    void reset();
    /// Takes up a kept run at `keptScore`. A run that stands at its best made it: the best only
    /// rises with the score of the game that holds it.
    void Resume(int keptScore);

    void Awake() override;

private:
    void OnGameEnded();
};

}  // namespace bs
