#pragma once
// An RGBA image in memory (screenshots, off-screen camera renders) and PNG reading and writing.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/result.h"

namespace bs {

/// Pixels in rows from the top-left corner, four bytes each (r, g, b, a).
struct Bitmap {
    /// Size in pixels.
    int width = 0, height = 0;
    /// width × height × 4 bytes, row after row, no padding.
    std::vector<uint8_t> rgba;

    /// An opaque black image of that size.
    static Bitmap Blank(int w, int h);
    /// True when the image has no pixels.
    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at column x, row y (0, 0 = top-left) as channels 0..1; transparent black outside.
    Color GetPixel(int x, int y) const;
    /// The four bytes of a pixel; null outside the image.
    const uint8_t* PixelBytes(int x, int y) const;
};

/// Decodes PNG bytes; fails with the decoder's own error text when they are no valid PNG.
Result<Bitmap> DecodePng(const std::string& bytes);
/// Encodes an image as PNG bytes; fails with the encoder's error text.
Result<std::string> EncodePng(const Bitmap& image);
/// Writes an image as a PNG file into a folder that exists; fails with the library's or the
/// file system's error text.
Result<void> SavePng(const Bitmap& image, const std::filesystem::path& file);
/// Reads a PNG file; fails with an error text naming the file when it is missing or broken.
Result<Bitmap> LoadPng(const std::filesystem::path& file);

}  // namespace bs
