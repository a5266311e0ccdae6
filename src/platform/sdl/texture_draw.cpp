#include "platform/sdl/texture_draw.h"

#include <SDL.h>

#include <cmath>

#include "platform/sdl/sdl_error.h"

namespace bs::sdl {

int PixelExtent(float length) {
    const long v = std::lround(std::abs(length));
    return v < 1 ? 1 : static_cast<int>(v);
}

uint8_t ChannelByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

void DrawTexture(SDL_Renderer* renderer, SDL_Texture* texture, Vector2 center, int w, int h, float degreesCcw,
                 bool flipX, bool flipY, Color tint) {
    if (SDL_SetTextureColorMod(texture, ChannelByte(tint.r), ChannelByte(tint.g), ChannelByte(tint.b)) != 0 ||
        SDL_SetTextureAlphaMod(texture, ChannelByte(tint.a)) != 0) {
        ReportDrawFailure("SDL_SetTextureColorMod");
        return;
    }
    const SDL_Rect dst{static_cast<int>(std::lround(center.x - static_cast<float>(w) * 0.5f)),
                       static_cast<int>(std::lround(center.y - static_cast<float>(h) * 0.5f)), w, h};
    float angle = std::fmod(degreesCcw, 360.0f);
    if (angle < 0) angle += 360.0f;
    const bool turned = angle > 0.01f && angle < 359.99f;
    if (!turned && !flipX && !flipY) {
        if (SDL_RenderCopy(renderer, texture, nullptr, &dst) != 0) ReportDrawFailure("SDL_RenderCopy");
        return;
    }
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise on a y-down target; the world turns counter-clockwise.
    if (SDL_RenderCopyEx(renderer, texture, nullptr, &dst, turned ? -static_cast<double>(angle) : 0.0, nullptr,
                         static_cast<SDL_RendererFlip>(flip)) != 0)
        ReportDrawFailure("SDL_RenderCopyEx");
}

}  // namespace bs::sdl
