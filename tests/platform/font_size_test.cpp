// A font's size in pixels is the same on both backends.
#include "font_size.h"

#include <gtest/gtest.h>

namespace {

TEST(FontSize, PointsBecomePixelsRoundedToTheNearest)
{
    const struct {
        int tenthsOfPoint;
        int dotsPerInch;
        int pixels;
    } cases[] = {
        {200, 96, 27}, {120, 96, 16}, {80, 96, 11}, {200, 120, 33}, {120, 144, 24}, {75, 96, 10}, {1, 96, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointFontPixelHeight(c.tenthsOfPoint, c.dotsPerInch), c.pixels)
            << c.tenthsOfPoint << " tenths of a point at " << c.dotsPerInch << " dpi";
    }
}

}  // namespace
