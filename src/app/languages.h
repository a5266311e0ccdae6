#pragma once
// The string tables of a run: read, checked against the font, and the language chosen.
#include "app/run_overrides.h"

namespace bs {

class Engine;

/// Adds the Strings module read from assets/strings/. The language is the run's own (--lang, which
/// the settings then keep for the run) when given, else the system's preferred locales'. Throws
/// DataError naming the table and the key (a key missing, a --lang without a table).
void AddStrings(Engine& engine, const RunOverrides& run);

/// Checks that the renderer's font draws every character of every string table; nothing to
/// check without a renderer. Throws DataError naming the table, the key and the characters.
void CheckStringGlyphs(Engine& engine);

}  // namespace bs
