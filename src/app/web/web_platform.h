#pragma once
// The page's choices: local storage, the host's overlays as the page's own elements and fetch(),
// its canvas, no threads.
#include "app/platform.h"

namespace bs {

/// The page's platform; no option of the page's address changes it.
Platform WebPlatform();

}  // namespace bs
