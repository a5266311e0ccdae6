#include <SDL.h>

#include "platform/i18n/language_choice.h"

namespace bs {

std::vector<std::string> SystemLocales() {
    std::vector<std::string> out;
    // SDL reads the environment on the desktop and navigator.languages in the page; it needs
    // no subsystem started.
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string name = l->language;
        if (l->country) name += std::string("_") + l->country;
        out.push_back(std::move(name));
    }
    SDL_free(locales);
    return out;
}

}  // namespace bs
