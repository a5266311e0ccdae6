// libFuzzer entry: scene files, input scripts, build settings, spill files and saved runs from
// arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "data_input_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bs::fuzz::RunDataInput(data, size);
    return 0;
}
