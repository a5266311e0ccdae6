#include "platform/ui/sprite_size_cache.h"

#include <SDL_image.h>

#include "platform/build_settings.h"
#include "platform/log.h"

namespace bs {

Vector2 SpriteSizeCache::SizeOf(const std::string& sprite) {
    if (auto it = sizes_.find(sprite); it != sizes_.end()) return it->second;
    Vector2 size;
    std::string file = Assets::Path(sprite).string();
    if (SDL_Surface* s = IMG_Load(file.c_str())) {
        size = {static_cast<float>(s->w), static_cast<float>(s->h)};
        SDL_FreeSurface(s);
    } else {
        Log::Warning("cannot read the size of sprite \"" + file + "\": " + IMG_GetError());
    }
    sizes_[sprite] = size;
    return size;
}

}  // namespace bs
