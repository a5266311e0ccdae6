#include "platform/sdl/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/scene/build_settings.h"
#include "platform/sdl/svg_size.h"
#include "platform/sdl/texture_draw.h"

namespace bs {

namespace {

constexpr float kSlack = 1.12f;

// Whole pixels covering a declared size.
std::pair<int, int> PixelSize(const sdl::SvgSize& size) {
    return {std::max(1, static_cast<int>(std::ceil(size.width))), std::max(1, static_cast<int>(std::ceil(size.height)))};
}

bool Fits(int have, int want) { return have >= want && static_cast<float>(have) <= std::ceil(static_cast<float>(want) * kSlack); }

bool IsSvg(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

Result<SDL_Texture*> MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) return Error{std::string("cannot make a texture: ") + SDL_GetError()};
    if (SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0 ||
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear) != 0) {
        Error error{std::string("cannot set up the texture: ") + SDL_GetError()};
        SDL_DestroyTexture(texture);
        return error;
    }
    return texture;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, uint32_t textureFormat, bool bakeTints)
    : renderer_(renderer), format_(textureFormat), bakeTints_(bakeTints) {
    SDL_RendererInfo info;
    if (!bakeTints_ && SDL_GetRendererInfo(renderer_, &info) == 0)
        takenAsIs_.assign(info.texture_formats, info.texture_formats + info.num_texture_formats);
}

SpriteCache::~SpriteCache() {
    for (auto& [name, s] : sprites_) {
        Release(s.image);
        for (Raster& r : s.sizes) Release(r);
    }
}

void SpriteCache::Release(Raster& r) {
    for (Tint& t : r.tints) SDL_DestroyTexture(t.texture);
    if (r.texture) SDL_DestroyTexture(r.texture);
    if (r.pixels) SDL_FreeSurface(r.pixels);
    r = Raster{};
}

Result<void> SpriteCache::Upload(SDL_Surface* surface, bool flat, Raster& out) {
    // A GPU renderer takes 32-bit pixels with alpha in either order as they are; the software
    // one blits fastest from the target's format, in which its tinted copies are made too.
    const uint32_t format = surface->format->format;
    const bool asIs = (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888) &&
                      std::find(takenAsIs_.begin(), takenAsIs_.end(), format) != takenAsIs_.end();
    SDL_Surface* converted = asIs ? surface : SDL_ConvertSurfaceFormat(surface, format_, 0);
    if (!asIs) SDL_FreeSurface(surface);
    if (!converted) return Error{std::string("cannot convert the image: ") + SDL_GetError()};
    if (flat) {
        if (SDL_LockSurface(converted) != 0) {
            Error error{std::string("cannot fill the sprite's shape: ") + SDL_GetError()};
            SDL_FreeSurface(converted);
            return error;
        }
        const uint32_t white = converted->format->Rmask | converted->format->Gmask | converted->format->Bmask;
        for (int y = 0; y < converted->h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(converted->pixels) +
                                                    static_cast<ptrdiff_t>(y) * converted->pitch);
            for (int x = 0; x < converted->w; ++x) row[x] |= white;
        }
        SDL_UnlockSurface(converted);
    }
    Result<SDL_Texture*> texture = MakeTexture(renderer_, converted);
    if (!texture) {
        SDL_FreeSurface(converted);
        return texture.error();
    }
    out.texture = *texture;
    if (bakeTints_) out.pixels = converted;
    else SDL_FreeSurface(converted);
    return {};
}

Result<SDL_Surface*> SpriteCache::Decode(const Sprite& s, const std::string& name, int w, int h) {
    // SDL_image leaks what it parsed of an SVG without a size; such files never reach it.
    if (!sdl::SvgHasSize(s.bytes))
        return Error{"sprite \"" + name + "\" is no readable SVG: no <svg> element with a width and height or a viewBox"};
    SDL_RWops* rw = SDL_RWFromConstMem(s.bytes.data(), static_cast<int>(s.bytes.size()));
    if (!rw) return Error{std::string("cannot read the sprite bytes: ") + SDL_GetError()};
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!surface) return Error{"sprite \"" + name + "\" is no readable SVG: " + IMG_GetError()};
    ++rasterisations_;
    return surface;
}

Result<void> SpriteCache::Rasterise(Sprite& s, const std::string& name, int w, int h, Raster& out) {
    Result<SDL_Surface*> surface = Decode(s, name, w, h);
    if (!surface) return surface.error();
    out.w = w;
    out.h = h;
    return Upload(*surface, s.flat, out);
}

Result<bool> SpriteCache::OneColour(Sprite& s, const std::string& name) {
    std::optional<sdl::SvgSize> declared = sdl::DeclaredSvgSize(s.bytes);
    if (!declared || declared->width * declared->height > kOneColourProbePixels) return false;
    const auto [w, h] = PixelSize(*declared);
    Result<SDL_Surface*> decoded = Decode(s, name, w, h);
    if (!decoded) return decoded.error();
    SDL_Surface* surface = *decoded;
    bool one = surface->format->BytesPerPixel == 4 && SDL_LockSurface(surface) == 0;
    if (one) {
        const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
        const uint32_t first = *reinterpret_cast<const uint32_t*>(pixels);
        for (int y = 0; y < surface->h && one; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * surface->pitch);
            one = std::all_of(row, row + surface->w, [first](uint32_t p) { return p == first; });
        }
        SDL_UnlockSurface(surface);
    }
    if (!one) {
        SDL_FreeSurface(surface);
        return false;
    }
    Raster raster;
    raster.w = surface->w;
    raster.h = surface->h;
    if (Result<void> uploaded = Upload(surface, s.flat, raster); !uploaded) return uploaded.error();
    s.sizes.push_back(std::move(raster));
    s.last = s.sizes.size() - 1;
    s.oneColour = true;
    return true;
}

Result<SpriteCache::Raster*> SpriteCache::FindSize(Sprite& s, const std::string& name, int w, int h) {
    if (s.oneColour) return &s.sizes[s.last];
    if (s.rasterSize) std::tie(w, h) = *s.rasterSize;
    if (!s.probed && static_cast<int64_t>(w) * h >= kLargeRasterPixels) {
        s.probed = true;
        Result<bool> one = OneColour(s, name);
        if (!one) return one.error();
        if (*one) return &s.sizes[s.last];
    }
    // Beyond this a rasterisation costs more memory than sharpness is worth; it is stretched.
    constexpr int kMaxExtent = 4096;
    if (w > kMaxExtent || h > kMaxExtent) {
        const float fit = static_cast<float>(kMaxExtent) / static_cast<float>(std::max(w, h));
        w = std::max(1, static_cast<int>(static_cast<float>(w) * fit));
        h = std::max(1, static_cast<int>(static_cast<float>(h) * fit));
    }
    if (s.last < s.sizes.size() && Fits(s.sizes[s.last].w, w) && Fits(s.sizes[s.last].h, h)) return &s.sizes[s.last];
    bool growing = false;
    for (size_t i = 0; i < s.sizes.size(); ++i) {
        Raster& r = s.sizes[i];
        if (Fits(r.w, w) && Fits(r.h, h)) {
            s.last = i;
            return &r;
        }
        if (r.w < w && static_cast<float>(r.w) * 1.5f >= static_cast<float>(w)) growing = true;
    }
    // Something drawn a little smaller before is probably growing (a pop-in): leave headroom
    // so it is not rasterised again every frame. Steady sizes get exact, crisp rasterisations.
    int rw = w, rh = h;
    if (growing) {
        rw = static_cast<int>(std::ceil(static_cast<float>(w) * kSlack));
        rh = static_cast<int>(std::ceil(static_cast<float>(h) * kSlack));
    }
    Raster fresh;
    if (Result<void> made = Rasterise(s, name, rw, rh, fresh); !made) return made.error();
    if (s.sizes.size() >= kMaxSizesPerSprite) {
        auto oldest = std::min_element(s.sizes.begin(), s.sizes.end(),
                                       [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
        Release(*oldest);
        s.sizes.erase(oldest);
    }
    s.sizes.push_back(std::move(fresh));
    s.last = s.sizes.size() - 1;
    return &s.sizes.back();
}

SpriteTexture SpriteCache::Tinted(Raster& r, Color tint) {
    const uint8_t tr = sdl::ChannelByte(tint.r), tg = sdl::ChannelByte(tint.g), tb = sdl::ChannelByte(tint.b);
    const uint32_t rgb = (uint32_t{tr} << 16) | (uint32_t{tg} << 8) | tb;
    if (!bakeTints_ || !r.pixels || rgb == 0xFFFFFFu || r.w * r.h > kLargestTintedPixels) return {r.texture, false};
    for (Tint& t : r.tints)
        if (t.rgb == rgb) {
            t.lastUse = clock_;
            return {t.texture, true};
        }
    SDL_Surface* copy = SDL_DuplicateSurface(r.pixels);
    if (!copy || SDL_LockSurface(copy) != 0) {
        Log::Error(std::string("cannot tint a sprite, drawing it with a colour modulation: ") + SDL_GetError());
        if (copy) SDL_FreeSurface(copy);
        return {r.texture, false};
    }
    // The same arithmetic as SDL's colour modulation, done once instead of at every blit.
    const SDL_PixelFormat& f = *copy->format;
    const uint32_t keep = ~(f.Rmask | f.Gmask | f.Bmask);
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(copy->pixels) + static_cast<ptrdiff_t>(y) * copy->pitch);
        for (int x = 0; x < copy->w; ++x) {
            const uint32_t p = row[x];
            const uint32_t cr = ((p & f.Rmask) >> f.Rshift) * tr / 255;
            const uint32_t cg = ((p & f.Gmask) >> f.Gshift) * tg / 255;
            const uint32_t cb = ((p & f.Bmask) >> f.Bshift) * tb / 255;
            row[x] = (p & keep) | (cr << f.Rshift) | (cg << f.Gshift) | (cb << f.Bshift);
        }
    }
    SDL_UnlockSurface(copy);
    Result<SDL_Texture*> made = MakeTexture(renderer_, copy);
    SDL_FreeSurface(copy);
    if (!made) {
        Log::Error("cannot tint a sprite, drawing it with a colour modulation: " + made.error().message);
        return {r.texture, false};
    }
    SDL_Texture* texture = *made;
    if (r.tints.size() >= kMaxTintsPerSize) {
        auto oldest = std::min_element(r.tints.begin(), r.tints.end(),
                                       [](const Tint& a, const Tint& b) { return a.lastUse < b.lastUse; });
        SDL_DestroyTexture(oldest->texture);
        r.tints.erase(oldest);
    }
    r.tints.push_back({rgb, texture, clock_});
    return {texture, true};
}

Result<SpriteTexture> SpriteCache::Get(const std::string& sprite, int w, int h, Color tint, bool flat) {
    ++clock_;
    // The filled shape is a sprite of its own: its pixels differ at every size.
    const std::string key = flat ? sprite + "\n(flat)" : sprite;
    auto it = sprites_.find(key);
    if (it == sprites_.end()) {
        const std::filesystem::path file = Assets::Path(sprite);
        Result<std::string> bytes = Files::ReadAll(file);
        if (!bytes) return Error{"no sprite file \"" + sprite + "\" (looked for " + file.string() + ")"};
        Sprite s;
        s.svg = IsSvg(sprite);
        s.flat = flat;
        if (s.svg) {
            s.bytes = std::move(*bytes);
            std::optional<sdl::SvgSize> declared = sdl::DeclaredSvgSize(s.bytes);
            if (declared && sdl::SvgRasterisedAtDeclaredSize(s.bytes)) s.rasterSize = PixelSize(*declared);
        } else {
            SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
            SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
            if (!surface) return Error{"sprite \"" + sprite + "\" is no readable image: " + IMG_GetError()};
            ++rasterisations_;
            s.image.w = surface->w;
            s.image.h = surface->h;
            if (Result<void> uploaded = Upload(surface, flat, s.image); !uploaded) return uploaded.error();
        }
        it = sprites_.emplace(key, std::move(s)).first;
    }
    Sprite& s = it->second;
    Raster* r = &s.image;
    if (s.svg) {
        Result<Raster*> sized = FindSize(s, sprite, w, h);
        if (!sized) return sized.error();
        r = *sized;
    }
    r->lastUse = clock_;
    return Tinted(*r, tint);
}

}  // namespace bs
