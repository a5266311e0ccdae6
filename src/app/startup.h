#pragma once
// What every run does before its first frame, in the window, headless or in the page: only the
// frame loop around it differs between the builds.
#include <functional>
#include <memory>

#include "app/options.h"

namespace bs {

class Engine;
class Storage;

/// Points the run at its data: the program's folder, --assets, --data-dir, and seeds the shared
/// random generator from --seed (or the clock). Call it first.
void ApplyRunOptions(const Options& options);

/// When a run checks the data its first frame does not need (CheckStartData).
enum class StartChecks {
    BeforeFirstFrame,
    // The caller runs them once its first frame is drawn: the page, whose first picture would
    // otherwise wait for them.
    AfterFirstFrame,
};

/// Builds the engine for a run: the build settings with the command line's overrides, the
/// store that `openStore` opens, the backends, the bot when asked, the first scene (--scene or
/// the build's index 0) and, unless told otherwise, CheckStartData. Throws DataError on broken
/// data and std::runtime_error when a backend cannot start.
std::unique_ptr<Engine> StartRun(const Options& options, const std::function<std::unique_ptr<Storage>()>& openStore,
                                 StartChecks checks = StartChecks::BeforeFirstFrame);

/// Reads every template and checks the string tables against the font, so that broken data
/// stops the start instead of the rare moment it is first used. A template the first frames
/// copy is read then anyway. Throws DataError naming the file.
void CheckStartData(Engine& engine);

}  // namespace bs
