#pragma once
// The folder the running program was started from.
#include <filesystem>

namespace bs {

/// The folder holding the program's executable (SDL's base path), or empty when unknown.
std::filesystem::path ProgramFolder();

}  // namespace bs
