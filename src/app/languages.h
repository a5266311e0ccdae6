#pragma once
// The string tables of a run: read, checked against the font, and the language chosen.
#include <memory>
#include <string>

#include "app/run_overrides.h"

namespace bs {

class Engine;
class Strings;

/// The language a run shows and why: "option" (--lang), "stored" (the settings' choice) or
/// "the system's" (its preferred locales, else English).
struct LanguageChoice {
    std::string code;
    std::string reason;
};

/// The run's own language (--lang) when given, else `stored` (the settings' kept choice, empty
/// for none) when it has a table, else the system's. Throws DataError for a --lang without a
/// table.
LanguageChoice ChooseLanguage(const Strings& strings, const RunOverrides& run, const std::string& stored);

/// The string tables of assets/strings/, checked against each other and the keys code shows.
/// Throws DataError naming the table and the key.
std::unique_ptr<Strings> LoadStrings();

/// Adds the Strings module, in the language ChooseLanguage finds with the engine's store, and
/// logs it with its reason ("language: zh (stored)"). Throws as LoadStrings and ChooseLanguage.
void AddStrings(Engine& engine, const RunOverrides& run);

/// Checks that the renderer's font draws every character of every string table; nothing to
/// check without a renderer. Throws DataError naming the table, the key and the characters.
void CheckStringGlyphs(Engine& engine);

}  // namespace bs
