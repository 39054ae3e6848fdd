#include "path_ellipsis.h"

#include "utf8.h"

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

}  // namespace

std::string ShortenPathToWidth(std::string_view text, int width, const std::function<int(std::string_view)>& widthOf)
{
    if (widthOf(text) <= width)
        return std::string(text);
    const std::size_t lastSeparator = text.find_last_of("\\/");
    if (lastSeparator == std::string_view::npos || lastSeparator == 0)
        return std::string(text);
    const std::string_view last = text.substr(lastSeparator);
    // Widths grow with the kept length, so the longest folder part that fits is found by halving.
    std::size_t fits = 0;
    std::size_t tooLong = lastSeparator;
    const auto shortened = [&](std::size_t kept) {
        kept = CharacterStartAtOrBefore(text, kept);
        return std::string(text.substr(0, kept)).append(kEllipsis).append(last);
    };
    while (tooLong - fits > 1) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        (widthOf(shortened(middle)) <= width ? fits : tooLong) = middle;
    }
    return shortened(fits);
}
