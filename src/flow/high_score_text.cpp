#include "flow/high_score_text.h"

#include <string>

#include "flow/score_handler.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(HighScoreText)

void HighScoreText::Describe(TypeBuilder<HighScoreText>& t) { t.Requires<ScoreHandler>(); }

void HighScoreText::Awake() {
    highScoreText = GetComponent<Text>();
    if (!highScoreText) Log::Warning("HighScoreText on \"" + gameObject().path() + "\": no Text on its object");
}

void HighScoreText::Update() {
    if (highScoreText) highScoreText->text = std::to_string(Need<ScoreHandler>().highScore);
}

}  // namespace bs
