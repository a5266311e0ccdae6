#pragma once
// Changes the store could not take before the program ended, kept in a file beside it and
// applied the next time the store opens, so that a store held by another program for long
// loses nothing. Keys and strings are hex-encoded: they may hold any bytes.
#include "platform/store/store_file.h"

#include <filesystem>
#include <optional>
#include <string>

namespace bs::StoreSpill {

/// The spill file of the store at `store`: "<store>.unsaved.json".
std::filesystem::path PathFor(const std::filesystem::path& store);
/// Writes `changes` to `file` (replacing it); false with the reason in `error`.
bool Write(const std::filesystem::path& file, const StoreChanges& changes, std::string& error);
/// The changes in `file`; nullopt with the reason in `error` when it is missing or unreadable.
std::optional<StoreChanges> Read(const std::filesystem::path& file, std::string& error);

}  // namespace bs::StoreSpill
