#include "platform/i18n/language_choice.h"

#include <algorithm>
#include <cctype>

namespace bs {

namespace {
std::string LanguagePart(const std::string& locale) {
    std::string lang;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lang;
}
}  // namespace

std::string LanguageForLocales(const std::vector<std::string>& preferred, const std::vector<std::string>& available) {
    for (const std::string& locale : preferred) {
        std::string lang = LanguagePart(locale);
        // "C" and "POSIX" name no language at all.
        if (lang.empty() || lang == "c" || lang == "posix") continue;
        if (std::find(available.begin(), available.end(), lang) != available.end()) return lang;
    }
    return kFallbackLanguage;
}

}  // namespace bs
