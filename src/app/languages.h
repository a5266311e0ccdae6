#pragma once
// The string tables of a run: read, checked against the font, and the language chosen.
#include "app/options.h"

namespace bs {

class Engine;

/// Adds the Strings module read from assets/strings/ and checks that the font draws every
/// character of every table (after the renderer is there). The language is --lang when given
/// (Strings::languageForced), else the system's preferred locales'. Throws DataError naming the
/// table and the key (a key missing, a character the font lacks, a --lang without a table).
void AddStrings(Engine& engine, const Options& options);

}  // namespace bs
