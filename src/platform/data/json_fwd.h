#pragma once
// The game's JSON type, declared only: for headers that pass JSON values along. A file that
// builds or reads values includes platform/json.h.
#include <nlohmann/json_fwd.hpp>

namespace bs {

/// A JSON value whose objects keep insertion order (scene files, dumps, host SDK objects).
using Json = nlohmann::ordered_json;

}  // namespace bs
