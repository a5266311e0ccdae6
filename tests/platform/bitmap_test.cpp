// Bitmaps and PNG: pixel access, encoding round trips in memory and through files, and the
// errors of broken input.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/base/files.h"
#include "platform/drawing/bitmap.h"
#include "temp_folder.h"

namespace bs::test {
namespace {

/// Every pixel different, alpha included, so a swapped channel or row shows.
Bitmap Gradient(int w, int h) {
    Bitmap b = Bitmap::Blank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &b.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 13);
            p[2] = static_cast<uint8_t>(x * y);
            p[3] = static_cast<uint8_t>(255 - x - y);
        }
    return b;
}

TEST(Bitmap, GetPixelReadsFromTheTopLeftAndIsTransparentOutside) {
    const Bitmap b = Gradient(5, 3);
    const struct {
        int x, y;
        Color expected;
    } cases[] = {
        {0, 0, {0, 0, 0, 1}},
        {4, 0, {28 / 255.0f, 0, 0, 251 / 255.0f}},
        {0, 2, {0, 26 / 255.0f, 0, 253 / 255.0f}},
        {4, 2, {28 / 255.0f, 26 / 255.0f, 8 / 255.0f, 249 / 255.0f}},
        {-1, 0, {0, 0, 0, 0}},
        {5, 0, {0, 0, 0, 0}},
        {0, 3, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Color p = b.GetPixel(c.x, c.y);
        EXPECT_NEAR(p.r, c.expected.r, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(p.g, c.expected.g, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(p.b, c.expected.b, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(p.a, c.expected.a, 1e-4f) << c.x << "," << c.y;
    }
}

TEST(Bitmap, PngRoundTripInMemoryKeepsEveryByte) {
    const Bitmap original = Gradient(37, 21);  // odd sizes catch row padding mistakes
    std::string error;
    std::optional<std::string> png = EncodePng(original, &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->substr(1, 3), "PNG");
    std::optional<Bitmap> decoded = DecodePng(*png, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, 37);
    EXPECT_EQ(decoded->height, 21);
    EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(Bitmap, PngRoundTripThroughAFile) {
    TempFolder dir;
    const Bitmap original = Gradient(16, 9);
    std::string error;
    ASSERT_TRUE(SavePng(original, dir / "image.png", &error)) << error;
    std::optional<Bitmap> loaded = LoadPng(dir / "image.png", &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->rgba, original.rgba);
    // The file is a plain PNG that the in-memory decoder reads the same.
    std::optional<std::string> bytes = Files::ReadAll(dir / "image.png");
    ASSERT_TRUE(bytes);
    std::optional<Bitmap> decoded = DecodePng(*bytes, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(Bitmap, BrokenInputIsReportedNotCrashedOn) {
    TempFolder dir;
    std::string error;
    EXPECT_FALSE(DecodePng("definitely not a png", &error));
    EXPECT_FALSE(error.empty());

    error.clear();
    EXPECT_FALSE(DecodePng("", &error));
    EXPECT_FALSE(error.empty());

    error.clear();
    EXPECT_FALSE(LoadPng(dir / "missing.png", &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(EncodePng(Bitmap{}, &error));
    EXPECT_FALSE(error.empty());

    Bitmap inconsistent = Bitmap::Blank(4, 4);
    inconsistent.rgba.resize(10);
    EXPECT_FALSE(EncodePng(inconsistent, &error));

    error.clear();
    EXPECT_FALSE(SavePng(Gradient(2, 2), dir / "no" / "folder" / "x.png", &error));
    EXPECT_NE(error.find("x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace bs::test
