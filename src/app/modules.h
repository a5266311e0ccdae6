#pragma once
// The engine's backends for a run: input, the host, UI, physics, sound, drawing and the device
// services, each the one its platform names.
#include "app/platform.h"
#include "app/run_overrides.h"

namespace bs {

class Engine;

/// Adds the backends to a fresh engine: the platform's, window or headless as it says, with the
/// run's input script, launch query and host overrides. Throws std::runtime_error when the
/// window cannot be opened.
void AddModules(Engine& engine, const RunOverrides& run, const Platform& platform);

}  // namespace bs
