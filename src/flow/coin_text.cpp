#include "flow/coin_text.h"

#include <string>

#include "flow/score_handler.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(CoinText)

void CoinText::Describe(TypeBuilder<CoinText>& t) { t.Requires<ScoreHandler>(); }

void CoinText::Awake() {
    coinText = GetComponent<Text>();
    if (!coinText) Log::Warning("CoinText on \"" + gameObject().path() + "\": no Text on its object");
}

void CoinText::Update() {
    if (coinText) coinText->text = std::to_string(Need<ScoreHandler>().specialPoints);
}

}  // namespace bs
