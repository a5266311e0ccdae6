#pragma once
// A look at an SVG's root element before the decoder sees it.
#include <optional>
#include <string_view>

namespace bs::sdl {

struct SvgSize {
    double width = 0, height = 0;
};

/// The size the <svg> element declares: its width and height when both are positive (their
/// numbers, units aside), else its viewBox's; none when neither is there and positive.
std::optional<SvgSize> DeclaredSvgSize(std::string_view svg);

/// True when the <svg> element asks, with data-raster="declared", to be rasterised at its
/// declared size however large it is drawn: for soft images (a glow) that look the same
/// stretched, so that a full-screen one costs a fraction of the pixels.
bool SvgRasterisedAtDeclaredSize(std::string_view svg);

/// True when the text has an <svg> element with a positive width and height or a viewBox of
/// positive size. SDL_image loses the image it parsed when the size comes out zero (garbage,
/// an empty <svg/>), so only documents that pass are handed to it.
bool SvgHasSize(std::string_view svg);

}  // namespace bs::sdl
