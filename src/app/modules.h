#pragma once
// The engine's backends for a run: input, UI, physics, sound, drawing and the device services.
#include "app/options.h"

namespace bs {

class Engine;

/// Adds the backends to a fresh engine, window or headless as the options say. Throws
/// std::runtime_error when the window cannot be opened.
void AddModules(Engine& engine, const Options& options);

}  // namespace bs
