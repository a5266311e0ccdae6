#pragma once
// Changes the store could not take before the program ended, kept in a file beside it and
// applied the next time the store opens, so that a store held by another program for long
// loses nothing. Keys and strings are hex-encoded: they may hold any bytes.
#include "platform/store/store_entries.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace bs::StoreSpill {

/// What a spill file holds: the changes, and the sequence (StoreFile::Sequence) the medium had
/// when they were kept, so they are applied only to a medium that has not moved on since.
struct Contents {
    StoreChanges changes;
    uint64_t sequence = 0;
};

/// The spill file of the store at `store`: "<store>.unsaved.json".
std::filesystem::path PathFor(const std::filesystem::path& store);
/// Writes `contents` to `file` (replacing it); fails with the reason.
Result<void> Write(const std::filesystem::path& file, const Contents& contents);
/// The contents of `file`; fails with the reason when it is missing or unreadable. A file from
/// before sequences were kept reads as made at sequence 0, the sequence of a medium that never
/// counted.
Result<Contents> Read(const std::filesystem::path& file);
/// The contents of a spill file's text; `name` stands for the file in errors.
Result<Contents> Parse(std::string_view text, const std::string& name);

}  // namespace bs::StoreSpill
