#include "app/modules.h"

#include "platform/engine.h"

namespace bs {

void AddModules(Engine&, const Options&) {}

}  // namespace bs
