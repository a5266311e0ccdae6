#pragma once
// Changes the store could not take before the program ended, kept in a file beside it and
// applied the next time the store opens, so that a store held by another program for long
// loses nothing. Keys and strings are hex-encoded: they may hold any bytes.
#include "platform/store/store_entries.h"

#include <filesystem>

#include "platform/base/result.h"

namespace bs::StoreSpill {

/// The spill file of the store at `store`: "<store>.unsaved.json".
std::filesystem::path PathFor(const std::filesystem::path& store);
/// Writes `changes` to `file` (replacing it); fails with the reason.
Result<void> Write(const std::filesystem::path& file, const StoreChanges& changes);
/// The changes in `file`; fails with the reason when it is missing or unreadable.
Result<StoreChanges> Read(const std::filesystem::path& file);

}  // namespace bs::StoreSpill
