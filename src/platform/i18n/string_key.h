#pragma once
// Keys that code (not scene data) shows, declared where they are used so that the start-up can
// check every table holds them.
#include <string_view>
#include <vector>

namespace bs {

/// A key of the string tables named in code. Declare it at namespace scope
/// (`inline const StringKey kLoadFailed{"toast.adLoadFailed"};`): it registers itself, and
/// the start-up (Strings::CheckHolds) fails when a table lacks it, before any player could see it missing.
class StringKey {
public:
    explicit StringKey(std::string_view key);
    /// The key as the tables write it.
    std::string_view key() const { return key_; }
    operator std::string_view() const { return key_; }
    /// Every key declared so far, in declaration order.
    static const std::vector<std::string_view>& All();

private:
    std::string_view key_;
};

}  // namespace bs
