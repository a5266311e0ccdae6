#include "flow/score_text.h"

#include <string>

#include "flow/score_handler.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(ScoreText)

void ScoreText::Awake() {
    scoreText = GetComponent<Text>();
    if (!scoreText) Log::Warning("ScoreText on \"" + gameObject().path() + "\": no Text on its object");
}

void ScoreText::Update() {
    if (scoreText && ScoreHandler::instance()) scoreText->text = std::to_string(ScoreHandler::instance()->score);
}

}  // namespace bs
