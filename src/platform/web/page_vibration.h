#pragma once
// The page's vibration: navigator.vibrate where the browser has it (phones), nothing elsewhere.

namespace bs {

/// Vibrates the device for `milliseconds` (0 or less: nothing); browsers without the
/// Vibration API, or that refuse it before the player's first touch, stay still.
void PageVibrate(int milliseconds);

}  // namespace bs
