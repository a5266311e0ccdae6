#include "platform/device/clipboard.h"

namespace bs {

Clipboard* Clipboard::instance() {
    Engine* e = Engine::current();
    return e ? e->module<Clipboard>() : nullptr;
}

}  // namespace bs
