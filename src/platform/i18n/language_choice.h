#pragma once
// Which of the shipped languages a list of the system's preferred locales asks for.
#include <string>
#include <vector>

namespace bs {

/// The language shown when nothing else decides.
inline constexpr const char* kFallbackLanguage = "en";

/// The first locale of `preferred` (most wanted first; "zh_CN", "zh-Hant-TW", "en-US",
/// "fr") whose language part is one of `available`, compared case-blind; kFallbackLanguage
/// when none is.
std::string LanguageForLocales(const std::vector<std::string>& preferred, const std::vector<std::string>& available);

/// The system's preferred locales, most wanted first ("en_US", "zh_CN"): the desktop's
/// settings or LANGUAGE / LC_ALL / LC_MESSAGES / LANG, the browser's navigator.languages.
/// Empty when the system tells none.
std::vector<std::string> SystemLocales();

}  // namespace bs
