#include "shop/scroll_handler.h"

#include <cmath>

#include "game/execution_order.h"
#include "platform/input/input.h"

namespace bs {

BS_REGISTER_COMPONENT(ScrollHandler)

void ScrollHandler::Describe(TypeBuilder<ScrollHandler>& t) {
    t.Field("scrollDecay", &ScrollHandler::scrollDecay)
        .Field("minimumScrollPower", &ScrollHandler::minimumScrollPower)
        .Shown("previousMousePosition", &ScrollHandler::previousMousePosition)
        .Shown("newMousePosition", &ScrollHandler::newMousePosition)
        .Shown("positionVariation", &ScrollHandler::positionVariation)
        .Shown("isScrolling", &ScrollHandler::isScrolling)
        .Shown("scrollPower", &ScrollHandler::scrollPower)
        .Order(ExecutionOrder::ScrollHandler);
}

float ScrollHandler::DecayedScrollPower(float power, float decay, float minimum) {
    // nearbyint rounds halves to even in the default rounding mode.
    if (power > 0) {
        power -= decay;
        if (std::nearbyint(power) < minimum) power = 0;
    } else if (power < 0) {
        power += decay;
        if (std::nearbyint(power) > -minimum) power = 0;
    }
    return power;
}

void ScrollHandler::ClearMotion() {
    positionVariation = 0;
    scrollPower = 0;
    isScrolling = false;
}

void ScrollHandler::Update() {
    scrollPower = DecayedScrollPower(scrollPower, scrollDecay, minimumScrollPower);
    if (Input::GetMouseButton(0)) {
        newMousePosition = Input::mousePosition().x;
        if (isScrolling) {
            positionVariation = newMousePosition - previousMousePosition;
            previousMousePosition = newMousePosition;
            scrollPower = positionVariation;
        } else {
            previousMousePosition = newMousePosition;
        }
        isScrolling = true;
    } else {
        isScrolling = false;
    }
}

}  // namespace bs
