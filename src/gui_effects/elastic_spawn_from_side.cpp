#include "gui_effects/elastic_spawn_from_side.h"

#include <cmath>

#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(ElasticSpawnFromSide)

void ElasticSpawnFromSide::Describe(TypeBuilder<ElasticSpawnFromSide>& t) {
    t.Field("startPoint", &ElasticSpawnFromSide::startPoint)
        .Field("elasticPower", &ElasticSpawnFromSide::elasticPower)
        .Field("pointToReachWhenResistanceEqualPower", &ElasticSpawnFromSide::pointToReachWhenResistanceEqualPower)
        .Field("finalPosition", &ElasticSpawnFromSide::finalPosition)
        .Field("returningPower", &ElasticSpawnFromSide::returningPower)
        .Shown("distanceToCover", &ElasticSpawnFromSide::distanceToCover);
}

void ElasticSpawnFromSide::Initialize() {
    setRect(getRect());
    RectTransform* r = rect();
    if (!r) return;
    r->anchoredPosition = {startPoint.x, startPoint.y};
    distanceToCover = (Vector3(r->anchoredPosition) - pointToReachWhenResistanceEqualPower).magnitude();
}

Routine ElasticSpawnFromSide::startEffect() { return GUIEffect::startEffect(); }

float ElasticSpawnFromSide::PullPower(Vector2 position) const {
    return (Vector3(position) - pointToReachWhenResistanceEqualPower).magnitude() * elasticPower / distanceToCover;
}

Routine ElasticSpawnFromSide::effect() {
    // Started from a disappear list, Initialize never ran: take the rectangle here and pull
    // from wherever the element stands.
    if (!rect()) {
        setRect(getRect());
        if (RectTransform* r = rect())
            distanceToCover = (Vector3(r->anchoredPosition) - pointToReachWhenResistanceEqualPower).magnitude();
    }
    RectTransform* r = rect();
    if (!r) co_return;

    // Pull: the speed follows the remaining distance. At distance 0 there is nothing to pull
    // and no power to compute (it would divide by zero).
    if (distanceToCover > 0) {
        float power = PullPower(r->anchoredPosition);
        while (std::nearbyint(power) > elasticPower / 100 * 20) {
            power = PullPower(r->anchoredPosition);
            Vector3 p = Vector3::MoveTowards(Vector3(r->anchoredPosition), pointToReachWhenResistanceEqualPower,
                                             power * FrameTime() * 25);
            r->anchoredPosition = p.xy();
            co_await WaitForEndOfFrame{};
            if (!rect()) co_return;
        }
    }

    // Return: a step that grows every frame, landing exactly on the resting place.
    float power = 0;
    bool arrived = false;
    do {
        power += returningPower * FrameTime();
        r->anchoredPosition = Vector2::MoveTowards(r->anchoredPosition, finalPosition, power);
        arrived = r->anchoredPosition == finalPosition;
        co_await WaitForNextFrame{};
        if (!rect()) co_return;
    } while (!arrived);
}

}  // namespace bs
