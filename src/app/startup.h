#pragma once
// What every run does before its first frame, in the window, headless or in the page: the
// build's choices (Platform) and the run's overrides (RunOverrides) come in, an engine goes out.
#include <memory>

#include "app/platform.h"
#include "app/run_overrides.h"
#include "platform/scene/run_values.h"

namespace bs {

class Engine;

/// Builds the engine for a run: points it at its data (the program's folder, --assets, the
/// platform's data folder), seeds the shared random generator (--seed, else the clock), reads
/// the build settings, puts the run's values on the engine (Engine::run()), opens the
/// platform's store, adds the backends, the string tables and the bot when asked, loads the
/// first scene (--scene or the build's index 0) and runs CheckStartData when the platform says
/// so. Throws DataError on broken data and std::runtime_error when a backend cannot start.
std::unique_ptr<Engine> StartRun(const RunOverrides& run, const Platform& platform);

/// Points Assets at the run's data (the program's folder, --assets); StartRun's first step, also
/// taken by a program that stops before its run but still shows words of the string tables.
void PointAtData(const RunOverrides& run, const Platform& platform);

/// The values of the run that parts below the start-up read from Engine::run().
RunValues RunValuesOf(const RunOverrides& run, const Platform& platform);

/// Reads every template and checks the string tables against the font, so that broken data
/// stops the start instead of the rare moment it is first used. A template the first frames
/// copy is read then anyway. Throws DataError naming the file.
void CheckStartData(Engine& engine);

}  // namespace bs
