#pragma once
// Failure reports that carry SDL's own error text.
#include <string>

namespace bs::sdl {

/// "what: <SDL_GetError()>".
std::string ErrorText(const std::string& what);
/// Throws std::runtime_error with ErrorText(what).
[[noreturn]] void ThrowError(const std::string& what);
/// Logs ErrorText(what) for a call that failed while drawing; after the first few only a
/// count is kept, so a broken call repeated every frame cannot flood the log.
void ReportDrawFailure(const char* what);

}  // namespace bs::sdl
