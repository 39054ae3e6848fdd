#include "placement.h"

#include <algorithm>

RECT CentredWithin(const RECT& owner, int width, int height, const RECT& workArea)
{
    const auto place = [](long ownerStart, long ownerEnd, int length, long areaStart, long areaEnd) {
        const long centred = (ownerStart + ownerEnd - length) / 2;
        return std::max(areaStart, std::min(centred, areaEnd - length));
    };
    const long left = place(owner.left, owner.right, width, workArea.left, workArea.right);
    const long top = place(owner.top, owner.bottom, height, workArea.top, workArea.bottom);
    RECT placed{};
    placed.left = static_cast<decltype(placed.left)>(left);
    placed.top = static_cast<decltype(placed.top)>(top);
    placed.right = static_cast<decltype(placed.right)>(left + width);
    placed.bottom = static_cast<decltype(placed.bottom)>(top + height);
    return placed;
}
