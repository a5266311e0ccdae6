#pragma once
// Rendered text kept as textures per (text, pixel size, bold, line alignment, colour), least
// recently used ones dropped beyond a bound, so counters changing every frame keep memory flat.
// Accelerated renderers get white text tinted when drawn; for the software renderer the colour
// is rendered in, because its blitter is much slower with a colour modulation.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace bs {

class FontSet;

/// A rendered text: glyphs on transparent, w × h pixels.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    /// The colour is rendered in (only its alpha is left to apply), else the glyphs are white.
    bool tinted = false;
};

/// Horizontal alignment of the lines of a multi-line text inside its box.
enum class LineAlign : uint8_t { Left, Center, Right };

class TextCache {
public:
    /// Entries kept at most.
    static constexpr size_t kDefaultCapacity = 512;

    /// `bakeColours`: render each colour in (for the software renderer).
    TextCache(SDL_Renderer* renderer, FontSet& fonts, bool bakeColours, size_t capacity = kDefaultCapacity);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The text rendered `pixelSize` pixels high for drawing in `color`; null when it draws
    /// nothing (empty, or SDL_ttf failed, which is logged). Throws DataError when no font is found.
    const TextTexture* Get(std::string_view text, int pixelSize, bool bold, LineAlign align, Color color);
    /// Size in pixels the text covers at that size, without rendering it.
    Vector2 Measure(std::string_view text, int pixelSize, bool bold);
    /// Entries held now.
    size_t size() const { return entries_.size(); }
    /// Textures rendered since creation (hits do not count).
    uint64_t renders() const { return renders_; }

private:
    struct KeyView {
        std::string_view text;
        int size;
        uint32_t flags;  // bold, alignment, colour
        bool operator==(const KeyView& o) const { return size == o.size && flags == o.flags && text == o.text; }
    };
    struct KeyHash {
        size_t operator()(const KeyView& k) const {
            return std::hash<std::string_view>()(k.text) ^ (static_cast<size_t>(k.size) * 0x9E3779B97F4A7C15ull) ^
                   (static_cast<size_t>(k.flags) * 0xC2B2AE3D27D4EB4Full);
        }
    };
    struct Entry {
        std::string text;  // the map's key views point into it; list nodes never move
        int size;
        uint32_t flags;
        TextTexture texture;
    };
    TextTexture Render(const std::string& text, int pixelSize, bool bold, LineAlign align, uint32_t rgb);

    SDL_Renderer* renderer_;
    FontSet& fonts_;
    bool bakeColours_;
    size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<KeyView, std::list<Entry>::iterator, KeyHash> index_;
    uint64_t renders_ = 0;
};

}  // namespace bs
