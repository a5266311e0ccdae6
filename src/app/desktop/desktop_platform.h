#pragma once
// The desktop build's choices: SQLite in the data folder, the host drawn into the frame and
// libcurl, a window or headless as the command line says, threads where they help.
#include "app/platform.h"
#include "app/run_overrides.h"

namespace bs {

/// The desktop's platform for a run: --headless, --data-dir and --physics-threads are its.
Platform DesktopPlatform(const RunOverrides& run);

}  // namespace bs
