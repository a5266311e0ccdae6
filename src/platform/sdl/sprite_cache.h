#pragma once
// Sprite textures by asset and drawn size. SVGs are rasterised at the size they are drawn and
// kept per size: a frame of 300 identical balls rasterises once. PNGs load once as they are.
// For the software renderer tinted copies are kept too, because its blitter is several times
// slower with a colour modulation than without one.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/result.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace bs {

/// A texture to draw and whether the tint's colour is already in its pixels (then only the
/// tint's alpha is left to apply).
struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    bool tinted = false;
};

class SpriteCache {
public:
    /// Rasterised sizes kept per sprite; the least recently used go first.
    static constexpr size_t kMaxSizesPerSprite = 12;
    /// Tinted copies kept per rasterised size.
    static constexpr size_t kMaxTintsPerSize = 64;
    /// Larger rasterisations are drawn with a colour modulation instead: a full-screen sprite
    /// whose colour fades would otherwise keep dozens of megabytes of copies, to save one blit.
    static constexpr int kLargestTintedPixels = 256 * 256;
    /// An SVG first asked for at this many pixels or more, and declaring at most
    /// kOneColourProbePixels, is rasterised at its own size first: when that comes out one colour
    /// (a backdrop), it is drawn stretched at every size, which gives the same pixels.
    static constexpr int kLargeRasterPixels = 256 * 256;
    static constexpr int kOneColourProbePixels = 64 * 64;

    /// `textureFormat` is the SDL pixel format of the target, so blits need no conversion;
    /// `bakeTints` keeps tinted copies (for the software renderer).
    SpriteCache(SDL_Renderer* renderer, uint32_t textureFormat, bool bakeTints);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// A texture of the sprite (an asset path) fit to be drawn at w × h pixels with `tint`:
    /// an exact rasterisation, or one at most 12% larger. `flat`: the sprite's shape in white,
    /// so the tint alone colours it. Fails with the reason when the file is missing or does not
    /// decode.
    Result<SpriteTexture> Get(const std::string& sprite, int w, int h, Color tint, bool flat = false);
    /// Rasterisations and loads done since creation (hits do not count).
    uint64_t rasterisations() const { return rasterisations_; }

private:
    struct Tint {
        uint32_t rgb;
        SDL_Texture* texture;
        uint64_t lastUse;
    };
    // One set of pixels: kept as a surface too when tinted copies are made from it.
    struct Raster {
        int w = 0, h = 0;
        SDL_Surface* pixels = nullptr;
        SDL_Texture* texture = nullptr;
        std::vector<Tint> tints;
        uint64_t lastUse = 0;
    };
    struct Sprite {
        bool svg = false;
        bool flat = false;     // every pixel white, its alpha kept
        std::string bytes;     // SVG source, rasterised again per size
        Raster image;          // a PNG (or other bitmap) as loaded
        std::vector<Raster> sizes;
        size_t last = 0;       // index of the size used last: the usual hit
        bool probed = false;   // whether a large size looked for one colour (OneColour)
        bool oneColour = false;  // sizes holds one small raster, drawn stretched at every size
        std::optional<std::pair<int, int>> rasterSize;  // data-raster="declared": always this size
    };
    Result<void> Upload(SDL_Surface* surface, bool flat, Raster& out);
    // Rasterises the SVG at w × h, counted; the caller owns the surface.
    Result<SDL_Surface*> Decode(const Sprite& s, const std::string& name, int w, int h);
    Result<void> Rasterise(Sprite& s, const std::string& name, int w, int h, Raster& out);
    Result<Raster*> FindSize(Sprite& s, const std::string& name, int w, int h);
    Result<bool> OneColour(Sprite& s, const std::string& name);
    SpriteTexture Tinted(Raster& r, Color tint);
    static void Release(Raster& r);

    SDL_Renderer* renderer_;
    uint32_t format_;
    bool bakeTints_;
    std::vector<uint32_t> takenAsIs_;  // texture formats the renderer uploads without converting
    std::unordered_map<std::string, Sprite> sprites_;
    uint64_t clock_ = 0;
    uint64_t rasterisations_ = 0;
};

}  // namespace bs
