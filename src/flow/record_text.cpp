#include "flow/record_text.h"

#include <cmath>
#include <string>

#include "flow/score_handler.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(RecordText)

namespace {
int ValueOf(const ScoreHandler& scores, ScoreRecord record) {
    switch (record) {
        case ScoreRecord::score: return scores.score;
        case ScoreRecord::highScore: return scores.highScore;
        case ScoreRecord::specialPoints: return scores.specialPoints;
        case ScoreRecord::best: return scores.best();
        case ScoreRecord::numberOfGames: return scores.numberOfGames;
        case ScoreRecord::lifetimeScore: return scores.lifetimeScore;
        case ScoreRecord::bricksBroken: return scores.stats.bricksBroken;
        case ScoreRecord::ballsFired: return scores.stats.ballsFired;
        case ScoreRecord::coinsEarned: return scores.stats.coinsEarned;
        case ScoreRecord::coinsSpent: return scores.stats.coinsSpent;
        case ScoreRecord::continuesWatched: return scores.stats.continuesWatched;
        case ScoreRecord::dailyRunsPlayed: return scores.stats.dailyRunsPlayed;
        case ScoreRecord::bestDaily: return scores.stats.bestDaily;
        case ScoreRecord::averageOfLastGames: return static_cast<int>(std::lround(scores.stats.AverageOfLastGames()));
        case ScoreRecord::longestVolley: return scores.stats.longestVolley;
    }
    return 0;
}
}  // namespace

void RecordText::Describe(TypeBuilder<RecordText>& t) {
    t.Field("record", &RecordText::record).Requires<ScoreHandler>();
}

void RecordText::Awake() {
    label = GetComponent<Text>();
    if (!label) Log::Warning("RecordText on \"" + gameObject().path() + "\": no Text on its object");
}

void RecordText::Update() {
    if (label) label->text = std::to_string(ValueOf(Need<ScoreHandler>(), record));
}

}  // namespace bs
