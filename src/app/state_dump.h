#pragma once
// The --dump file: what the program looked like when it stopped.
#include "platform/data/json_fwd.h"

namespace bs {

class Engine;

/// Frame count, time, time scale and every loaded object with its components' fields.
Json DumpEngineState(Engine& engine);

}  // namespace bs
