// Which SVG documents are handed to the decoder: only those whose root gives them a size.
#include <gtest/gtest.h>

#include "platform/sdl/svg_size.h"

namespace bs::test {
namespace {

struct SvgCase {
    const char* svg;
    bool hasSize;
};

class SvgSize : public ::testing::TestWithParam<SvgCase> {};

TEST_P(SvgSize, NeedsAPositiveWidthAndHeightOrViewBox) {
    EXPECT_EQ(sdl::SvgHasSize(GetParam().svg), GetParam().hasSize) << GetParam().svg;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, SvgSize,
    ::testing::Values(SvgCase{R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"></svg>)", true},
                      SvgCase{R"(<svg viewBox="0 0 64 64"><rect width="5" height="5"/></svg>)", true},
                      SvgCase{R"(<?xml version="1.0"?><svg width='10px' height='10px'/>)", true},
                      SvgCase{"<svg\n  viewBox=\"0,0,8,8\">", true},
                      SvgCase{"not an svg file", false},
                      SvgCase{"", false},
                      SvgCase{"<svg", false},
                      SvgCase{R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)", false},
                      SvgCase{R"(<svg width="0" height="10"></svg>)", false},
                      SvgCase{R"(<svg width="10"></svg>)", false},
                      SvgCase{R"(<svg stroke-width="3" height="10"></svg>)", false},
                      SvgCase{R"(<svg viewBox="0 0 -5 5"></svg>)", false},
                      SvgCase{R"(<svg viewBox="0 0 5"></svg>)", false}));

}  // namespace
}  // namespace bs::test
