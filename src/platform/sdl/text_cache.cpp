#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/base/log.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/texture_draw.h"

namespace bs {

namespace {
uint32_t Flags(bool bold, LineAlign align, std::string_view text, uint32_t rgb) {
    // Alignment only matters between lines; single lines share one entry.
    const auto a = text.find('\n') == std::string_view::npos ? LineAlign::Left : align;
    return (bold ? 1u : 0u) | (static_cast<uint32_t>(a) << 1) | (rgb << 8);
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontSet& fonts, bool bakeColours, size_t capacity)
    : renderer_(renderer), fonts_(fonts), bakeColours_(bakeColours), capacity_(std::max<size_t>(capacity, 1)) {}

TextCache::~TextCache() {
    for (Entry& e : entries_)
        if (e.texture.texture) SDL_DestroyTexture(e.texture.texture);
}

const TextTexture* TextCache::Get(std::string_view text, int pixelSize, bool bold, LineAlign align, Color color) {
    if (text.empty() || pixelSize < 1) return nullptr;
    const uint32_t rgb = bakeColours_ ? (uint32_t{sdl::ChannelByte(color.r)} << 16) | (uint32_t{sdl::ChannelByte(color.g)} << 8) |
                                            sdl::ChannelByte(color.b)
                                      : 0xFFFFFFu;
    const uint32_t flags = Flags(bold, align, text, rgb);
    if (auto it = index_.find(KeyView{text, pixelSize, flags}); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->texture.texture ? &it->second->texture : nullptr;
    }
    if (entries_.size() >= capacity_) {
        Entry& old = entries_.back();
        index_.erase(KeyView{old.text, old.size, old.flags});
        if (old.texture.texture) SDL_DestroyTexture(old.texture.texture);
        entries_.pop_back();
    }
    entries_.push_front(Entry{std::string(text), pixelSize, flags, {}});
    Entry& e = entries_.front();
    index_.emplace(KeyView{e.text, e.size, e.flags}, entries_.begin());
    // A failed render stays cached as "nothing", so it is reported once, not every frame.
    e.texture = Render(e.text, pixelSize, bold, align, rgb);
    return e.texture.texture ? &e.texture : nullptr;
}

TextTexture TextCache::Render(const std::string& text, int pixelSize, bool bold, LineAlign align, uint32_t rgb) {
    TTF_Font* font = fonts_.Get(pixelSize, bold);
    if (Measure(text, pixelSize, bold).x <= 0) return {};
    ++renders_;
    const SDL_Color ink{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    SDL_Surface* surface = nullptr;
    if (text.find('\n') != std::string::npos) {
        TTF_SetFontWrappedAlign(font, align == LineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), ink, 0);
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), ink);
    }
    if (!surface) {
        Log::Error("cannot render text \"" + text + "\": " + TTF_GetError());
        return {};
    }
    TextTexture out;
    out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    out.width = surface->w;
    out.height = surface->h;
    out.tinted = rgb != 0xFFFFFFu;
    SDL_FreeSurface(surface);
    if (!out.texture) {
        Log::Error("cannot make a texture for text \"" + text + "\": " + SDL_GetError());
        return {};
    }
    if (SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND) != 0)
        Log::Error(std::string("SDL_SetTextureBlendMode: ") + SDL_GetError());
    return out;
}

Vector2 TextCache::Measure(std::string_view text, int pixelSize, bool bold) {
    if (text.empty() || pixelSize < 1) return {0, 0};
    TTF_Font* font = fonts_.Get(pixelSize, bold);
    int widest = 0, lines = 0;
    std::string line;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        line.assign(text.substr(start, end - start));
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) {
            Log::Error("cannot measure text \"" + line + "\": " + TTF_GetError());
            w = 0;
        }
        widest = std::max(widest, w);
        ++lines;
        start = end + 1;
    }
    // SDL_ttf stacks wrapped lines one line skip apart below the first line's full height.
    const int height = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

}  // namespace bs
