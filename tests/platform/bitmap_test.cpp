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
    Result<std::string> png = EncodePng(original);
    ASSERT_TRUE(png) << png.error().message;
    EXPECT_EQ(png->substr(1, 3), "PNG");
    Result<Bitmap> decoded = DecodePng(*png);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded->width, 37);
    EXPECT_EQ(decoded->height, 21);
    EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(Bitmap, PngRoundTripThroughAFile) {
    TempFolder dir;
    const Bitmap original = Gradient(16, 9);
    Result<void> saved = SavePng(original, dir / "image.png");
    ASSERT_TRUE(saved) << saved.error().message;
    Result<Bitmap> loaded = LoadPng(dir / "image.png");
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(loaded->rgba, original.rgba);
    // The file is a plain PNG that the in-memory decoder reads the same.
    Result<std::string> bytes = Files::ReadAll(dir / "image.png");
    ASSERT_TRUE(bytes);
    Result<Bitmap> decoded = DecodePng(*bytes);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(Bitmap, BrokenInputIsReportedNotCrashedOn) {
    TempFolder dir;
    Bitmap inconsistent = Bitmap::Blank(4, 4);
    inconsistent.rgba.resize(10);
    struct Case {
        const char* what;
        std::string error;   // empty when the call did not fail
        const char* names;   // a part the message must hold, or ""
    };
    auto failure = [](const auto& result) { return result ? std::string() : result.error().message; };
    const Case cases[] = {
        {"bytes that are no PNG", failure(DecodePng("definitely not a png")), ""},
        {"no bytes", failure(DecodePng("")), ""},
        {"a missing file", failure(LoadPng(dir / "missing.png")), "missing.png"},
        {"an empty image", failure(EncodePng(Bitmap{})), ""},
        {"an inconsistent image", failure(EncodePng(inconsistent)), ""},
        {"a missing folder", failure(SavePng(Gradient(2, 2), dir / "no" / "folder" / "x.png")), "x.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.error.empty());
        EXPECT_NE(c.error.find(c.names), std::string::npos) << c.error;
    }
}

}  // namespace
}  // namespace bs::test
