#pragma once
// What the player's browser says they prefer, read once at the start of a run.

namespace bs {

/// Whether the browser asks pages for less motion (the prefers-reduced-motion media feature).
bool PagePrefersReducedMotion();

}  // namespace bs
