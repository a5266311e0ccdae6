#pragma once
// The body of the data-input fuzz target, shared with the test that replays its corpus.
#include <cstddef>
#include <cstdint>

namespace bs::fuzz {

/// Feeds one input, as a data file's text, to the scene loader, the input-script reader and the
/// build settings' reader (broken data must end in a DataError), and to the readers of what a
/// store holds: the spill file's and the saved run's (broken data must end in an error result).
/// Anything else (a crash, a sanitizer report, another exception) is a fault.
void RunDataInput(const uint8_t* data, size_t size);

}  // namespace bs::fuzz
