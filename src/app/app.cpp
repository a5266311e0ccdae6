#include "app/app.h"

namespace bs {
int RunApp(int, char**) { return 0; }
}  // namespace bs
