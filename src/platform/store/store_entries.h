#pragma once
// What the key-value store holds: integers and strings under byte-string keys.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace bs {

/// A stored value: an integer or a string of any bytes.
using StoreValue = std::variant<long long, std::string>;
/// Every entry by key, in byte order.
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;
/// Changes by key: a value to set, or nullopt to remove the key.
using StoreChanges = std::map<std::string, std::optional<StoreValue>, std::less<>>;

}  // namespace bs
