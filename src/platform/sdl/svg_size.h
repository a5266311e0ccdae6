#pragma once
// A look at an SVG's root element before the decoder sees it.
#include <string_view>

namespace bs::sdl {

/// True when the text has an <svg> element with a positive width and height or a viewBox of
/// positive size. SDL_image loses the image it parsed when the size comes out zero (garbage,
/// an empty <svg/>), so only documents that pass are handed to it.
bool SvgHasSize(std::string_view svg);

}  // namespace bs::sdl
