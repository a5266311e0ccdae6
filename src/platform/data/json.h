#pragma once
// The game's JSON: nlohmann/json with members kept in the order they were written.
// GCC's -Wnull-dereference flags nlohmann's own accessors once they are inlined into callers
// (a value's pointer checked through its type tag); silenced for the library's lines only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <nlohmann/json.hpp>
#pragma GCC diagnostic pop

#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace bs {

/// A JSON value whose objects keep insertion order (scene files, dumps, host SDK objects).
using Json = nlohmann::ordered_json;

/// One-line text; invalid UTF-8 in strings is replaced by U+FFFD instead of throwing.
inline std::string ToCompactText(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// Text indented by two spaces, for files people read (dumps); same UTF-8 rule as ToCompactText.
inline std::string ToPrettyText(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

/// Parses strict JSON (no comments, no trailing text); fails with a message naming the line
/// and column.
inline Result<Json> ParseJson(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // Drop the "[json.exception.parse_error.101] " prefix; the rest names the place.
        std::string_view message = e.what();
        if (auto close = message.find("] "); message.starts_with('[') && close != std::string_view::npos) {
            message.remove_prefix(close + 2);
        }
        return Error{std::string(message)};
    }
}

}  // namespace bs
