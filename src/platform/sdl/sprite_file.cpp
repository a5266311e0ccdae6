#include "platform/drawing/sprite_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <optional>

#include "platform/base/files.h"
#include "platform/scene/build_settings.h"
#include "platform/sdl/svg_size.h"

namespace bs {

namespace {
bool IsSvg(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.size() >= 4 && name.ends_with(".svg");
}
}  // namespace

std::string SpriteFile::Check(const std::string& sprite) {
    if (sprite.empty()) return {};
    const std::string file = Assets::Path(sprite).string();
    Result<std::string> bytes = Files::ReadAll(file);
    if (!bytes) return "no sprite file \"" + sprite + "\" (" + file + ": " + bytes.error().message + ")";
    if (bytes->empty()) return "sprite \"" + sprite + "\" is an empty file (" + file + ")";
    if (IsSvg(sprite) && !sdl::SvgHasSize(*bytes))
        return "sprite \"" + sprite + "\" is no readable image (" + file +
               "): no <svg> element with a width and height or a viewBox";
    // Decoded the way the sprite cache does, at a token size: what fails here fails when drawn.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw) return "sprite \"" + sprite + "\" cannot be read: " + SDL_GetError();
    SDL_Surface* surface = IsSvg(sprite) ? IMG_LoadSizedSVG_RW(rw, 8, 8) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!surface) return "sprite \"" + sprite + "\" is no readable image (" + file + "): " + IMG_GetError();
    SDL_FreeSurface(surface);
    return {};
}

}  // namespace bs
