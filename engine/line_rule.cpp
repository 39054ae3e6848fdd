#include "line_rule.h"
#include "leading_integer.h"

#include <algorithm>

namespace {

// Position of the first occurrence of `byte` at or after `start`, or -1.
// What is searched for stands near the line's start, so a plain loop beats
// a call.
std::ptrdiff_t Find(std::string_view text, char byte, std::ptrdiff_t start)
{
    for (auto at = static_cast<std::size_t>(start); at < text.size(); ++at) {
        if (text[at] == byte)
            return static_cast<std::ptrdiff_t>(at);
    }
    return -1;
}

// The same for a text; the wildcard is one byte.
std::ptrdiff_t Find(std::string_view text, std::string_view sub, std::ptrdiff_t start)
{
    if (sub.size() == 1)
        return Find(text, sub.front(), start);
    const auto position = text.find(sub, static_cast<std::size_t>(start));
    return position == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(position);
}

}  // namespace

std::int32_t FlightPlanPercentage(std::string_view line)
{
    // A failed search gives -1, so the next one starts again at 0: lines with
    // fewer than three commas still yield a (possibly empty) field.
    const auto c1 = Find(line, ',', 0);
    const auto c2 = Find(line, ',', c1 + 1);
    const auto c3 = Find(line, ',', c2 + 1);
    const auto length = c3 - c2 - 1;
    if (length <= 0)
        return 0;
    return ReadLeadingInteger(line.substr(static_cast<std::size_t>(c2 + 1), static_cast<std::size_t>(length)));
}

// Comment lines (a file's header, plans switched off by hand, the //FSXDAYS
// directive) are no flight plans and always stay. Of a plan only the first
// occurrence counts, and it must not stand at the very start: a plan's first
// field is its aircraft number.
bool KeepFlightPlanLine(std::string_view line, const ReduceParameters& parameters)
{
    return IsCommentLine(line)
        || (FlightPlanPercentage(line) <= parameters.maxPercentage && Find(line, parameters.airport, 0) > 0
            && Find(line, parameters.flightType, 0) > 0);
}

bool IsCommentLine(std::string_view line)
{
    return line.starts_with(COMMENT_MARK);
}

bool IsFlightPlanLine(std::string_view line)
{
    return !IsCommentLine(line) && line.find_first_not_of(" \t") != std::string_view::npos;
}

std::string_view RequiredText(const ReduceParameters& parameters)
{
    // The wildcard stands in nearly every line and rules out nothing.
    if (parameters.airport != WILDCARD)
        return parameters.airport;
    if (parameters.flightType != WILDCARD)
        return parameters.flightType;
    return {};
}
