#include "platform/i18n/string_key.h"

namespace bs {

namespace {
std::vector<std::string_view>& Registry() {
    static std::vector<std::string_view> keys;
    return keys;
}
}  // namespace

StringKey::StringKey(std::string_view key) : key_(key) { Registry().push_back(key); }

const std::vector<std::string_view>& StringKey::All() { return Registry(); }

}  // namespace bs
