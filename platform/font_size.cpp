#include "font_size.h"

#include <algorithm>
#include <cstdint>

int PointFontPixelHeight(int tenthsOfPoint, int dotsPerInch)
{
    const std::int64_t product = std::int64_t{tenthsOfPoint} * dotsPerInch;
    return std::max<int>(1, static_cast<int>((product + 360) / 720));
}
