#pragma once
// Reading data files as JSON, with the limits every loader shares.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/data/json.h"

namespace bs {

/// Parses the game's JSON data. Beyond the JSON grammar it refuses what would crash or
/// silently change the data later: nesting deeper than kMaxDepth (deep trees exhaust the
/// stack of every recursive reader), a key given twice in one object (the second would win
/// unseen) and a number beyond the range of a double. Every problem throws DataError
/// naming the file and, where there is one, the line and the field.
class JsonFile {
public:
    /// Arrays and objects nested inside each other; the game's own files use fewer than 20.
    static constexpr int kMaxDepth = 256;

    /// Reads (Files::ReadAll's rules: regular files of a bounded size) and parses a file.
    static Json Read(const std::filesystem::path& file);
    /// Parses text; `name` stands for the file in messages.
    static Json Parse(std::string_view text, const std::string& name);
    /// Parses text whose top level is a list, handing each element to `each` (with its index)
    /// as soon as it is read and keeping none, so a long list costs the memory of one element.
    /// False, with `each` never called, when the top level is no list; the same checks and
    /// DataErrors as Parse otherwise.
    static bool ParseEach(std::string_view text, const std::string& name,
                          const std::function<void(size_t index, const Json& element)>& each);
};

}  // namespace bs
