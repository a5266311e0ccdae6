#include "shooting/help_line.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "game/execution_order.h"
#include "shooting/drag_handler.h"

namespace bs {

BS_REGISTER_COMPONENT(HelpLine)

void HelpLine::Describe(TypeBuilder<HelpLine>& t) {
    t.Field("pointerScaleRatio", &HelpLine::pointerScaleRatio)
        .Order(ExecutionOrder::HelpLine)
        .Requires<GameManager>()
        .Requires<ScoreHandler>()
        .Requires<DragHandler>();
}

void HelpLine::Awake() {
    spriteRenderer = GetComponentInChildren<SpriteRenderer>(true);
    if (spriteRenderer) helpLineBaseColor = spriteRenderer->color;
    else Log::Warning("HelpLine: no SpriteRenderer on \"" + gameObject().path() + "\" or below it");
    helpLineHiddenAlphaColor = helpLineBaseColor;
    helpLineHiddenAlphaColor.a = 0;
}

Color HelpLine::helpLineColor() {
    int limit = Need<GameManager>().hideHelpLineAfterXScore;
    // A limit of 0 or less reads as "already reached" instead of dividing by it.
    float t = limit > 0 ? static_cast<float>(Need<ScoreHandler>().score) / static_cast<float>(limit) : 1.0f;
    return Color::Lerp(helpLineBaseColor, helpLineHiddenAlphaColor, std::clamp(t, 0.0f, 1.0f));
}

void HelpLine::Update() {
    if (spriteRenderer) spriteRenderer->color = helpLineColor();
    const DragHandler& drag = Need<DragHandler>();
    if (!drag.isDragging) {
        transform().setLocalScale({0, 0, 0});
        return;
    }
    if (drag.isDraggingDown()) {
        float s = drag.DistanceBetweenStartTouchPointAndCurrentTouchPoint() * pointerScaleRatio;
        transform().setLocalScale({s, s, 0});
    }
}

}  // namespace bs
