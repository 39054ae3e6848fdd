#include "line_stepping.h"

#include "flight_plan_reduction.h"

#include <algorithm>

namespace {

static_assert(COMMENT_MARK.size() == 2, "a comment line is found by an LF and the mark's two bytes");

// Bytes looked at in one step of the block loop. Its body is written so that
// compilers turn it into vector code for whatever processor they build for.
constexpr std::size_t kBlock = 64;

// Whether the needle stands at `at`, or a comment line starts there.
bool IsStop(std::string_view text, std::size_t at, std::string_view needle, bool lineStart)
{
    return text.compare(at, needle.size(), needle) == 0
        || (lineStart && text.compare(at, COMMENT_MARK.size(), COMMENT_MARK) == 0);
}

std::uint64_t LineEndsBetween(std::string_view text, std::size_t from, std::size_t to)
{
    return static_cast<std::uint64_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                                                 text.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
}

// Stops before the line that holds `at`, with `count` the line ends before
// `counted`, which is not past `at`.
LineRun StopAtLineOf(std::string_view text, std::size_t at, std::uint64_t count, std::size_t counted)
{
    const std::size_t lastEnd = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    const std::size_t start = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
    // No line end stands between the line's start and `at`.
    return {count + (start > counted ? LineEndsBetween(text, counted, start) : 0), start, true};
}

}  // namespace

LineRun StepOverLinesWithout(std::string_view text, std::string_view needle, std::size_t from)
{
    if (from == 0 && text.starts_with(COMMENT_MARK))
        return {0, 0, true};
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t last = needle.size() - 1;
    const auto first = static_cast<unsigned char>(needle.front());
    const auto final = static_cast<unsigned char>(needle.back());
    const auto mark0 = static_cast<unsigned char>(COMMENT_MARK[0]);
    const auto mark1 = static_cast<unsigned char>(COMMENT_MARK[1]);
    // A block is looked at this way only where every byte it compares is there.
    const std::size_t reach = std::max(last, COMMENT_MARK.size());
    std::uint64_t count = 0;
    std::size_t at = std::min(from, text.size());
    for (; at + kBlock + reach <= text.size(); at += kBlock) {
        // Candidates: the needle's first and last byte in place, or an LF
        // before the comment mark; only they are compared in full.
        unsigned char candidates = 0;
        unsigned char ends = 0;
        for (std::size_t i = at; i < at + kBlock; ++i) {
            const unsigned char lf = bytes[i] == '\n';
            candidates |= static_cast<unsigned char>(((bytes[i] == first) & (bytes[i + last] == final))
                                                     | (lf & (bytes[i + 1] == mark0) & (bytes[i + 2] == mark1)));
            ends = static_cast<unsigned char>(ends + lf);
        }
        if (candidates) {
            // Line ends are counted on the way, so that only a line that
            // began before the block is looked up backwards.
            std::uint64_t endsBefore = 0;
            std::size_t lineStart = 0;
            for (std::size_t i = at; i < at + kBlock; ++i) {
                if (bytes[i] == first && bytes[i + last] == final && text.compare(i, needle.size(), needle) == 0)
                    return endsBefore == 0 ? StopAtLineOf(text, at, count, at) : LineRun{count + endsBefore, lineStart, true};
                if (bytes[i] == '\n') {
                    ++endsBefore;
                    lineStart = i + 1;
                    if (bytes[i + 1] == mark0 && bytes[i + 2] == mark1)
                        return {count + endsBefore, lineStart, true};
                }
            }
        }
        count += ends;
    }
    // The rest, too short for a block, position by position.
    for (std::size_t i = at; i < text.size(); ++i) {
        if (IsStop(text, i, needle, i == 0 || text[i - 1] == '\n'))
            return StopAtLineOf(text, i, count, at);
    }
    // No line ends before `from`, which stands in the first line.
    const std::size_t lastEnd = text.substr(std::min(from, text.size())).rfind('\n');
    return {count + LineEndsBetween(text, at, text.size()), lastEnd == std::string_view::npos ? 0 : from + lastEnd + 1, false};
}
