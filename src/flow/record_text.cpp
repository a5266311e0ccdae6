#include "flow/record_text.h"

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
