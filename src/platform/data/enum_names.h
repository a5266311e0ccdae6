#pragma once
// Enumerations that scene data writes by name: the member names, or names given beside the
// members, kept with the enum itself.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

/// The member names of one enumeration, in declaration order; member i has the value i.
class EnumNames {
public:
    /// `members` is the enum's member list as written, "a, b, c". Explicit values are not allowed.
    EnumNames(const char* typeName, const char* members);
    /// The names data writes, one per member in declaration order (BS_ENUM_NAMED).
    EnumNames(const char* typeName, std::initializer_list<const char*> names);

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

/// The name of a value of an enumeration declared with BS_ENUM, BS_NESTED_ENUM or BS_ENUM_NAMED.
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

/// BS_ENUM whose members data writes by names that are no C++ names ("left shift", "0"): each
/// member is given as `(Member, "name")`, in declaration order. `EnumCount(Name{})` is the
/// number of members, for tables indexed by member. At namespace scope.
#define BS_ENUM_NAMED(Name, ...)                                                               \
    enum class Name { BS_ENUM_EACH_(BS_ENUM_MEMBER_, __VA_ARGS__) };                            \
    [[maybe_unused]] inline const ::bs::EnumNames& EnumNamesOf(Name) {                        \
        static const ::bs::EnumNames names(#Name, {BS_ENUM_EACH_(BS_ENUM_NAME_, __VA_ARGS__)});  \
        return names;                                                                          \
    }                                                                                          \
    [[maybe_unused]] constexpr std::size_t EnumCount(Name) { return 0 BS_ENUM_EACH_(BS_ENUM_ONE_, __VA_ARGS__); }

// BS_ENUM_EACH_(m, (a, "x"), (b, "y")) is `m(a, "x") m(b, "y")`, for up to 342 pairs: each
// rescan of BS_ENUM_EXPAND_ takes the list one pair further.
#define BS_ENUM_MEMBER_(member, name) member,
#define BS_ENUM_NAME_(member, name) name,
#define BS_ENUM_ONE_(member, name) +1
#define BS_ENUM_EACH_(macro, ...) __VA_OPT__(BS_ENUM_EXPAND_(BS_ENUM_EACH_STEP_(macro, __VA_ARGS__)))
#define BS_ENUM_EACH_STEP_(macro, pair, ...) macro pair __VA_OPT__(BS_ENUM_EACH_AGAIN_ BS_ENUM_PARENS_(macro, __VA_ARGS__))
#define BS_ENUM_EACH_AGAIN_() BS_ENUM_EACH_STEP_
#define BS_ENUM_PARENS_ ()
#define BS_ENUM_EXPAND_(...) BS_ENUM_EXPAND4_(BS_ENUM_EXPAND4_(BS_ENUM_EXPAND4_(BS_ENUM_EXPAND4_(__VA_ARGS__))))
#define BS_ENUM_EXPAND4_(...) BS_ENUM_EXPAND3_(BS_ENUM_EXPAND3_(BS_ENUM_EXPAND3_(BS_ENUM_EXPAND3_(__VA_ARGS__))))
#define BS_ENUM_EXPAND3_(...) BS_ENUM_EXPAND2_(BS_ENUM_EXPAND2_(BS_ENUM_EXPAND2_(BS_ENUM_EXPAND2_(__VA_ARGS__))))
#define BS_ENUM_EXPAND2_(...) BS_ENUM_EXPAND1_(BS_ENUM_EXPAND1_(BS_ENUM_EXPAND1_(BS_ENUM_EXPAND1_(__VA_ARGS__))))
#define BS_ENUM_EXPAND1_(...) __VA_ARGS__
