#include "platform/sdl/sdl_error.h"

#include <SDL.h>

#include <stdexcept>

#include "platform/base/log.h"

namespace bs::sdl {

std::string ErrorText(const std::string& what) { return what + ": " + SDL_GetError(); }

void ThrowError(const std::string& what) { throw std::runtime_error(ErrorText(what)); }

void ReportDrawFailure(const char* what) {
    static int reported = 0;
    constexpr int kLimit = 10;
    if (reported < kLimit) Log::Error(ErrorText(what));
    if (++reported == kLimit) Log::Error("further drawing failures are not reported");
}

}  // namespace bs::sdl
