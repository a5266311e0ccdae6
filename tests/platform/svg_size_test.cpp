// Which SVG documents are handed to the decoder: only those whose root gives them a size.
#include <gtest/gtest.h>

#include "platform/sdl/svg_size.h"

namespace bs::test {
namespace {

// A document and the size it should yield. Cases without a size leave width and height at 0, and
// these are then not compared.
struct SvgCase {
    const char* svg;
    bool hasSize;
    double width = 0, height = 0;  // the declared size, when there is one
};

class SvgSize : public ::testing::TestWithParam<SvgCase> {};

// Runs both functions on the same text, so the yes-or-no answer and the parsed size cannot drift
// apart.
TEST_P(SvgSize, NeedsAPositiveWidthAndHeightOrViewBox) {
    EXPECT_EQ(sdl::SvgHasSize(GetParam().svg), GetParam().hasSize) << GetParam().svg;
    std::optional<sdl::SvgSize> size = sdl::DeclaredSvgSize(GetParam().svg);
    ASSERT_EQ(size.has_value(), GetParam().hasSize);
    if (size) {
        EXPECT_EQ(size->width, GetParam().width) << GetParam().svg;
        EXPECT_EQ(size->height, GetParam().height) << GetParam().svg;
    }
}

// Width and height count only as a pair: width="10" with viewBox "0 0 16 9" gives 16 × 9, and
// width="10" alone gives nothing. The child rect's 5 × 5 is not used, "stroke-width" does not pass
// for "width", commas separate like spaces, and a zero or negative size is refused.
INSTANTIATE_TEST_SUITE_P(
    Documents, SvgSize,
    ::testing::Values(SvgCase{R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"></svg>)", true, 64, 32},
                      SvgCase{R"(<svg viewBox="0 0 64 48"><rect width="5" height="5"/></svg>)", true, 64, 48},
                      SvgCase{R"(<?xml version="1.0"?><svg width='10px' height='12px'/>)", true, 10, 12},
                      SvgCase{"<svg\n  viewBox=\"0,0,8,6\">", true, 8, 6},
                      SvgCase{R"(<svg width="10" viewBox="0 0 16 9"></svg>)", true, 16, 9},
                      SvgCase{"not an svg file", false},
                      SvgCase{"", false},
                      SvgCase{"<svg", false},
                      SvgCase{R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)", false},
                      SvgCase{R"(<svg width="0" height="10"></svg>)", false},
                      SvgCase{R"(<svg width="10"></svg>)", false},
                      SvgCase{R"(<svg stroke-width="3" height="10"></svg>)", false},
                      SvgCase{R"(<svg viewBox="0 0 -5 5"></svg>)", false},
                      SvgCase{R"(<svg viewBox="0 0 5"></svg>)", false}));

// The attribute must sit on the root and read exactly "declared"; another value, or the same
// attribute on a child, does not count.
TEST(SvgRaster, DeclaredSizeOnlyWhenTheRootAsksForIt) {
    EXPECT_TRUE(sdl::SvgRasterisedAtDeclaredSize(R"(<svg width="8" height="8" data-raster="declared">)"));
    EXPECT_FALSE(sdl::SvgRasterisedAtDeclaredSize(R"(<svg width="8" height="8">)"));
    EXPECT_FALSE(sdl::SvgRasterisedAtDeclaredSize(R"(<svg width="8" height="8" data-raster="drawn">)"));
    EXPECT_FALSE(sdl::SvgRasterisedAtDeclaredSize(R"(<svg width="8"><g data-raster="declared"/></svg>)"));
}

}  // namespace
}  // namespace bs::test
