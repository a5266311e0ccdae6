#pragma once
// What changed in the physics world since the parts of the step that depend on it last looked.

namespace bs::box2d {

/// Set by whatever makes the change (the world, Box2D's home of bodies), cleared by the part of
/// the step that catches up with it.
struct WorldChanges {
    /// A fixture came into, changed in or left Box2D's broad phase: the trigger sources and the
    /// balls' obstacles are listed again, and Box2D's step runs to update its pairs.
    bool fixtures = false;
    /// A non-dynamic body moved since the trigger pairs were last looked for.
    bool nonDynamicMoved = true;
    /// A non-dynamic body moved or changed speed since the obstacles were last placed.
    bool obstacles = true;
};

}  // namespace bs::box2d
