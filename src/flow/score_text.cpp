#include "flow/score_text.h"

#include <string>

#include "flow/score_handler.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(ScoreText)

void ScoreText::Describe(TypeBuilder<ScoreText>& t) { t.Requires<ScoreHandler>(); }

void ScoreText::Awake() {
    scoreText = GetComponent<Text>();
    if (!scoreText) Log::Warning("ScoreText on \"" + gameObject().path() + "\": no Text on its object");
}

void ScoreText::Update() {
    if (scoreText) scoreText->text = std::to_string(Need<ScoreHandler>().score);
}

}  // namespace bs
