#pragma once
// The one way textures reach the target: rounded to whole pixels, tinted, turned when needed.
#include <cstdint>

#include "platform/base/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace bs::sdl {

/// A drawn length in whole pixels (at least 1), the size sprites are rasterised at.
int PixelExtent(float length);
/// A colour channel 0..1 as a byte.
uint8_t ChannelByte(float channel);
/// Draws `texture` stretched over w × h pixels centred on `center` (target pixels, y down),
/// turned `degreesCcw` counter-clockwise on screen, mirrored when asked, tinted by `tint`.
/// Axis-aligned draws take the plain copy, which the software renderer blits fastest.
void DrawTexture(SDL_Renderer* renderer, SDL_Texture* texture, Vector2 center, int w, int h, float degreesCcw,
                 bool flipX, bool flipY, Color tint);

}  // namespace bs::sdl
