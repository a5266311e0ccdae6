#include "platform/data/enum_names.h"

#include <cstdio>
#include <cstdlib>

namespace bs {

EnumNames::EnumNames(const char* typeName, const char* members) : typeName_(typeName) {
    std::string_view rest = members;
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\n' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\n' || item.back() == '\t')) item.remove_suffix(1);
        if (item.empty()) continue;  // a trailing comma
        if (item.find('=') != std::string_view::npos) {
            // Values are the positions; a written value would make names and values disagree.
            std::fprintf(stderr, "brickshot: enumeration %s gives member \"%.*s\" a value; members take their position\n",
                         typeName, static_cast<int>(item.size()), item.data());
            std::abort();
        }
        names_.emplace_back(item);
    }
}

EnumNames::EnumNames(const char* typeName, std::initializer_list<const char*> names)
    : typeName_(typeName), names_(names.begin(), names.end()) {}

int EnumNames::Find(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& EnumNames::Name(int value) const {
    static const std::string none;
    return value >= 0 && static_cast<size_t>(value) < names_.size() ? names_[static_cast<size_t>(value)] : none;
}

std::string EnumNames::Allowed() const {
    std::string out;
    for (size_t i = 0; i < names_.size(); ++i) {
        if (i > 0) out += i + 1 == names_.size() ? " or " : ", ";
        out += "\"" + names_[i] + "\"";
    }
    return out;
}

}  // namespace bs
