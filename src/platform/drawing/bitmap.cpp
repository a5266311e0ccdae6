#include "platform/drawing/bitmap.h"

#include <algorithm>

namespace bs {

Bitmap Bitmap::Blank(int w, int h) {
    Bitmap b;
    b.width = std::max(w, 0);
    b.height = std::max(h, 0);
    b.rgba.assign(static_cast<size_t>(b.width) * static_cast<size_t>(b.height) * 4, 0);
    for (size_t i = 3; i < b.rgba.size(); i += 4) b.rgba[i] = 255;
    return b;
}

const uint8_t* Bitmap::PixelBytes(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

Color Bitmap::GetPixel(int x, int y) const {
    const uint8_t* p = PixelBytes(x, y);
    if (!p) return {0, 0, 0, 0};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace bs
