#pragma once
// Whole-file reads and writes, and the user's data folder where saves live by default.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace bs::Files {

/// The user's folder for saves: $XDG_DATA_HOME/brickshot, else $HOME/.local/share/brickshot.
/// Not created here; see CreateFolder. A run may keep its files elsewhere (--data-dir): what it
/// uses is Engine::run().dataFolder.
std::filesystem::path DefaultDataFolder();

/// Largest file ReadAll takes by default; the game's data files are far below it.
inline constexpr size_t kMaxReadBytes = 64u << 20;
/// The bytes of a regular file of at most `limit` bytes. Fails when it is missing, cannot be
/// read, is no regular file (a FIFO, a device, a folder) or is larger; the error says which,
/// without the path.
Result<std::string> ReadAll(const std::filesystem::path& file, size_t limit = kMaxReadBytes);
/// Replaces the file's content atomically (a temporary file beside it, then a rename), creating
/// its folders; on failure any old content stays intact and the error names the path. Only a
/// regular file is replaced: a FIFO, a symbolic link, a device or a folder at the path fails.
Result<void> WriteAll(const std::filesystem::path& file, std::string_view content);
/// Checks ahead that WriteAll(file, ...) can go through: creates its folders and a file beside
/// it, which it removes again; fails as WriteAll would (something other than a regular file at
/// the path, a folder that cannot be made or takes no new file), naming the path.
Result<void> CanWrite(const std::filesystem::path& file);
/// Creates the folder and its parents; fails, naming the folder, when it is not there afterwards.
Result<void> CreateFolder(const std::filesystem::path& folder);
/// True when something exists at the path; false also when it cannot be checked.
bool Exists(const std::filesystem::path& path);

}  // namespace bs::Files
