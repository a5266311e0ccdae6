#pragma once
// The desktop build's choices: SQLite in the data folder, the host drawn into the frame and
// libcurl, a window or headless as the command line says, threads where they help.
#include <filesystem>
#include <string>
#include <string_view>

#include "app/platform.h"
#include "app/run_overrides.h"

namespace bs {

/// The desktop's platform for a run: --headless, --data-dir and --physics-threads are its.
Platform DesktopPlatform(const RunOverrides& run);

/// The string the store of `dataFolder` holds under `key`, read without taking the store for a
/// run (another program may hold it) and changing nothing; empty when it holds none there or
/// cannot be read.
std::string ReadStoredString(const std::filesystem::path& dataFolder, std::string_view key);

}  // namespace bs
