#pragma once
// Pulls the element from a start point towards a point, slowing as it nears it, then lets it
// spring, ever faster, onto its resting place.
#include "gui_effects/gui_effect.h"

namespace bs {

class ElasticSpawnFromSide : public GUIEffect {
    BS_COMPONENT(ElasticSpawnFromSide, GUIEffect)
public:
    /// Where Initialize places the element (x, y).
    Vector3 startPoint;
    /// Scale of the pull speed.
    float elasticPower = 0;
    /// The point the first phase pulls towards; its z takes part in the distances.
    Vector3 pointToReachWhenResistanceEqualPower;
    /// Distance from the start to that point, taken by Initialize.
    float distanceToCover = 0;
    /// Resting anchored position, reached in the second phase.
    Vector2 finalPosition;
    /// Growth per second of the second phase's per-frame step.
    float returningPower = 0;

    static void Describe(TypeBuilder<ElasticSpawnFromSide>& t);

    void Initialize() override;
    Routine startEffect() override;
    Routine effect() override;
    void Update() override {}

private:
    float PullPower(Vector2 position) const;
};

}  // namespace bs
