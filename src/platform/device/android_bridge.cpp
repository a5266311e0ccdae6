#include "platform/device/android_bridge.h"

namespace bs {

AndroidBridge* AndroidBridge::instance() {
    Engine* e = Engine::current();
    return e ? e->module<AndroidBridge>() : nullptr;
}

std::string AndroidValue::describe() const {
    switch (kind) {
        case Kind::null: return "null";
        case Kind::boolean: return flag ? "true" : "false";
        case Kind::integer: return std::to_string(number);
        case Kind::string: return "\"" + text + "\"";
        case Kind::object: return "object#" + std::to_string(object);
    }
    return "null";
}

}  // namespace bs
