// Replays the fuzz target's kept corpus: inputs that once crashed a loader must now end in a
// DataError or load, in the ordinary build too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data_input_target.h"
#include "platform/scene/build_settings.h"

namespace bs::test {
namespace {

TEST(FuzzCorpus, EveryKeptInputEndsInADataErrorOrLoads) {
    const std::filesystem::path corpus = std::filesystem::path(BRICKSHOT_TEST_DIR) / "fuzz" / "corpus";
    const std::filesystem::path previousRoot = Assets::Root();
    int replayed = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string input = bytes.str();
        EXPECT_NO_THROW(fuzz::RunDataInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()))
            << entry.path();
        ++replayed;
    }
    Assets::SetRoot(previousRoot);
    EXPECT_GT(replayed, 0) << "no corpus in " << corpus;
}

}  // namespace
}  // namespace bs::test
