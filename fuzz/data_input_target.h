#pragma once
// The body of the data-input fuzz target, shared with the test that replays its corpus.
#include <cstddef>
#include <cstdint>

namespace bs::fuzz {

/// Feeds one input to the scene loader and to the input-script reader, as a data file's text.
/// Broken data must end in a DataError; anything else (a crash, a sanitizer report, another
/// exception) is a fault.
void RunDataInput(const uint8_t* data, size_t size);

}  // namespace bs::fuzz
