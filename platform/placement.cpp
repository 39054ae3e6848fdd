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

int NamingLabel(const std::vector<RECT>& labels, const RECT& control)
{
    int nearest = -1;
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        const RECT& label = labels[static_cast<std::size_t>(i)];
        const bool sameRow = label.top < control.bottom && control.top < label.bottom;
        if (sameRow && label.right <= control.left
            && (nearest < 0 || label.right > labels[static_cast<std::size_t>(nearest)].right))
            nearest = i;
    }
    return nearest;
}

std::string NameFromLabel(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == ':'))
        text.pop_back();
    return text;
}
