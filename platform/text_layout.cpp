#include "text_layout.h"

#include "utf8.h"

#include <algorithm>

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
constexpr std::string_view kPathSeparators = "\\/";

// The length of the longest start of `text` that fits, in whole characters,
// and at least its first character.
std::size_t FittingStart(std::string_view text, int width, const TextWidthOf& widthOf)
{
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < text.size();)
        ends.push_back(at += CharacterLength(text, at));
    // Widths grow with the length, so the longest start that fits is found by halving.
    std::size_t fits = 0;
    std::size_t tooLong = ends.size();
    while (tooLong - fits > 1) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        (widthOf(text.substr(0, ends[middle])) <= width ? fits : tooLong) = middle;
    }
    return ends[fits];
}

}  // namespace

std::string ShortenPathToWidth(std::string_view text, int width, const TextWidthOf& widthOf)
{
    if (widthOf(text) <= width)
        return std::string(text);
    const std::size_t lastSeparator = text.find_last_of(kPathSeparators);
    if (lastSeparator == std::string_view::npos || lastSeparator == 0)
        return std::string(text);
    const std::string_view last = text.substr(lastSeparator);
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

std::vector<std::string> WrapToWidth(std::string_view text, int width, const TextWidthOf& widthOf)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        if (widthOf(text) <= width) {
            lines.emplace_back(text);
            break;
        }
        // The last blank before which the line still fits.
        std::size_t cut = std::string_view::npos;
        for (std::size_t blank = text.find(' ', 1); blank != std::string_view::npos; blank = text.find(' ', blank + 1)) {
            if (text[blank - 1] == ' ')
                continue;
            if (widthOf(text.substr(0, blank)) > width)
                break;
            cut = blank;
        }
        if (cut == std::string_view::npos)
            cut = FittingStart(text, width, widthOf);
        lines.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
        text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    }
    return lines;
}

std::vector<std::string> LayOutPath(std::string_view text, int width, const TextWidthOf& widthOf)
{
    const std::size_t lastSeparator = text.find_last_of(kPathSeparators);
    if (widthOf(text) <= width || lastSeparator == std::string_view::npos)
        return WrapToWidth(text, width, widthOf);
    std::vector<std::string> lines{ShortenPathToWidth(text.substr(0, lastSeparator + 1), width, widthOf)};
    for (std::string& line : WrapToWidth(text.substr(lastSeparator + 1), width, widthOf))
        lines.push_back(std::move(line));
    return lines;
}
