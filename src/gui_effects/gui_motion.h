#pragma once
// The motion rules the effects share: move-towards for one number, the parent area's size.
#include "platform/scene/scene.h"

namespace bs {

class GUIEffect;
class Graphic;
class RectTransform;

struct GUIMotion {
    /// Moves `value` toward `target` by at most `step`; lands exactly on it when within reach.
    static float MoveTowards(float value, float target, float step);
    /// Width and height of `area`, or of the nearest canvas's reference size when unset.
    static Vector2 AreaSize(const Component& effect, const RectTransform* area);
    /// Width and height of the effect's own rectangle (0, 0 when it has none).
    static Vector2 OwnSize(const RectTransform* rect);

    /// Just outside the `side` edge of an area of size `area` (centred on the origin), for an
    /// element of size `own`; the coordinate along that edge is `level`'s, so the element
    /// travels straight. `Side` is any enumeration with top, bottom, left and right.
    template <class Side>
    static Vector2 OutsideEdge(Side side, Vector2 area, Vector2 own, Vector2 level) {
        switch (side) {
            case Side::top: return {level.x, area.y * 0.5f + own.y * 0.5f};
            case Side::bottom: return {level.x, -area.y * 0.5f - own.y * 0.5f};
            case Side::left: return {-area.x * 0.5f - own.x * 0.5f, level.y};
            case Side::right: return {area.x * 0.5f + own.x * 0.5f, level.y};
        }
        return level;
    }

    /// One step of a swell: x and y scale together toward `size` plus `offset` (on the way
    /// out) or `size` itself (on the way back), by at most `step`. True when the step lands on
    /// that target; x decides, as the two move as one value.
    static bool ScaleTowardsSwell(Transform& t, Vector3 size, float offset, bool onTheWayBack, float step);

    /// The load check of a motion that moves its own object's rectangle: an error text when the
    /// object has no RectTransform (the motion would do nothing and the object would be laid
    /// out as the whole screen), empty otherwise.
    static std::string NeedsOwnRect(const Component& c);

    /// The opacity of `g` (0 without one) and setting it (nothing without one).
    static float Alpha(const Graphic* g);
    static void SetAlpha(Graphic* g, float alpha);
};

}  // namespace bs
