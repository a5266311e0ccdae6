#include "platform/ui/sprite_size_cache.h"

#include <SDL_image.h>

#include <optional>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/scene/build_settings.h"
#include "platform/sdl/svg_size.h"

namespace bs {

Vector2 SpriteSizeCache::SizeOf(const std::string& sprite) {
    if (auto it = sizes_.find(sprite); it != sizes_.end()) return it->second;
    Vector2 size;
    std::string file = Assets::Path(sprite).string();
    std::string error;
    Result<std::string> bytes = Files::ReadAll(file);
    const bool svg = file.ends_with(".svg") || file.ends_with(".SVG");
    SDL_Surface* s = nullptr;
    if (!bytes) {
        error = file + ": " + bytes.error().message;
    } else if (svg && !sdl::SvgHasSize(*bytes)) {
        error = "no <svg> element with a width and height or a viewBox";
    } else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()))) {
        s = IMG_Load_RW(rw, 1);
        if (!s) error = IMG_GetError();
    } else {
        error = SDL_GetError();
    }
    if (s) {
        size = {static_cast<float>(s->w), static_cast<float>(s->h)};
        SDL_FreeSurface(s);
    } else {
        Log::Warning("cannot read the size of sprite \"" + file + "\": " + error);
    }
    sizes_[sprite] = size;
    return size;
}

}  // namespace bs
