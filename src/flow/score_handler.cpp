#include "flow/score_handler.h"

#include "platform/storage.h"

namespace bs {

BS_REGISTER_COMPONENT(ScoreHandler)

namespace {
std::string CheckKey(const std::string& key) { return key.empty() ? "store key must not be empty" : ""; }
Storage& Store() { return Engine::instance().storage(); }
}  // namespace

void ScoreHandler::Describe(TypeBuilder<ScoreHandler>& t) {
    // The records are serialised so that state dumps show them; Awake reads them from the store.
    t.Field("score", &ScoreHandler::score)
        .Field("lifetimeScore", &ScoreHandler::lifetimeScore)
        .Field("highScore", &ScoreHandler::highScore)
        .Field("specialPoints", &ScoreHandler::specialPoints)
        .Field("numberOfGames", &ScoreHandler::numberOfGames)
        .Field("highScoreDisksName", &ScoreHandler::highScoreDisksName, CheckKey)
        .Field("specialPointsDisksName", &ScoreHandler::specialPointsDisksName, CheckKey)
        .Field("numberOfGamesDisksName", &ScoreHandler::numberOfGamesDisksName, CheckKey)
        .Field("lifeTimeScoreDisksName", &ScoreHandler::lifeTimeScoreDisksName, CheckKey)
        .Method("incrementNumberOfGames", &ScoreHandler::incrementNumberOfGames)
        .Method("saveSpecialPointsToDisks", &ScoreHandler::saveSpecialPointsToDisks)
        .Method("saveHighScoreToPrefs", &ScoreHandler::saveHighScoreToPrefs)
        .Method("saveLifeTimeScoreToPrefs", &ScoreHandler::saveLifeTimeScoreToPrefs)
        .Method("reset", &ScoreHandler::reset)
        .Order(-300);
}

void ScoreHandler::Awake() {
    instance = this;
    loadHighScoreFromPrefs();
    loadLifeTimeScoreFromPrefs();
    loadSpecialPointsFromDisks();
    loadNumberOfGamesFromDisks();
}

void ScoreHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ScoreHandler::increaseScore(int valueToAdd) {
    score += valueToAdd;
    lifetimeScore += valueToAdd;
    saveLifeTimeScoreToPrefs();
    // Strictly greater: reaching the record again writes nothing.
    if (score > highScore) {
        highScore = score;
        saveHighScoreToPrefs();
    }
}

void ScoreHandler::increaseSpecialPoints(int valueToAdd) {
    specialPoints += valueToAdd;
    saveSpecialPointsToDisks();
}

void ScoreHandler::removeSpecialPoints(int specialPointsToRemove) { specialPoints -= specialPointsToRemove; }

void ScoreHandler::incrementNumberOfGames() {
    numberOfGames += 1;
    Store().SetInt(numberOfGamesDisksName, numberOfGames);
}

void ScoreHandler::saveSpecialPointsToDisks() { Store().SetInt(specialPointsDisksName, specialPoints); }
void ScoreHandler::saveHighScoreToPrefs() { Store().SetInt(highScoreDisksName, highScore); }
void ScoreHandler::saveLifeTimeScoreToPrefs() { Store().SetInt(lifeTimeScoreDisksName, lifetimeScore); }
void ScoreHandler::loadSpecialPointsFromDisks() { specialPoints = Store().GetInt(specialPointsDisksName, 0); }
void ScoreHandler::loadHighScoreFromPrefs() { highScore = Store().GetInt(highScoreDisksName, 0); }
void ScoreHandler::loadLifeTimeScoreFromPrefs() { lifetimeScore = Store().GetInt(lifeTimeScoreDisksName, 0); }
void ScoreHandler::loadNumberOfGamesFromDisks() { numberOfGames = Store().GetInt(numberOfGamesDisksName, 0); }

void ScoreHandler::reset() { score = 0; }

}  // namespace bs
