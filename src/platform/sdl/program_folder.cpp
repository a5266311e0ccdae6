#include "platform/sdl/program_folder.h"

#include <SDL.h>

namespace bs {

std::filesystem::path ProgramFolder() {
    // Needs no SDL_Init; the string is ours to free.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path folder = base;
    SDL_free(base);
    return folder;
}

}  // namespace bs
