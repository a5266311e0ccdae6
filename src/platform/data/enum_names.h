#pragma once
// Enumerations that scene data writes by name: the member names, kept beside the enum itself.
#include <string>
#include <string_view>
#include <vector>

namespace bs {

/// The member names of one enumeration, in declaration order; member i has the value i.
class EnumNames {
public:
    /// `members` is the enum's member list as written, "a, b, c". Explicit values are not allowed.
    EnumNames(const char* typeName, const char* members);

    const std::string& typeName() const { return typeName_; }
    const std::vector<std::string>& names() const { return names_; }
    /// The value of a name, or -1 when no member has it.
    int Find(std::string_view name) const;
    /// The name of a value, or "" when it is out of range.
    const std::string& Name(int value) const;
    /// The names quoted and listed for a message: "a", "b" or "c".
    std::string Allowed() const;

private:
    std::string typeName_;
    std::vector<std::string> names_;
};

/// The name of a value of an enumeration declared with BS_ENUM or BS_NESTED_ENUM.
template <class E>
const std::string& EnumName(E value) {
    return EnumNamesOf(value).Name(static_cast<int>(value));
}

}  // namespace bs

/// Declares `enum class Name { members... }` whose members scene data writes by name.
/// At namespace scope; inside a class use BS_NESTED_ENUM.
#define BS_ENUM(Name, ...)                                                                     \
    enum class Name { __VA_ARGS__ };                                                           \
    [[maybe_unused]] inline const ::bs::EnumNames& EnumNamesOf(Name) {                        \
        static const ::bs::EnumNames names(#Name, #__VA_ARGS__);                               \
        return names;                                                                          \
    }

/// BS_ENUM for an enumeration declared inside a class.
#define BS_NESTED_ENUM(Name, ...)                                                              \
    enum class Name { __VA_ARGS__ };                                                           \
    friend const ::bs::EnumNames& EnumNamesOf(Name) {                                          \
        static const ::bs::EnumNames names(#Name, #__VA_ARGS__);                               \
        return names;                                                                          \
    }
