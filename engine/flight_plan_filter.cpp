#include "flight_plan_reduction.h"
#include "leading_integer.h"
#include "long_line_test.h"

#include <algorithm>

namespace {

// Position of the first occurrence of `sub` at or after `start`, or -1.
std::ptrdiff_t Find(std::string_view text, std::string_view sub, std::ptrdiff_t start)
{
    const auto position = text.find(sub, static_cast<std::size_t>(start));
    return position == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(position);
}

// The same for one byte; fields are short, so a plain loop beats a call.
std::ptrdiff_t Find(std::string_view text, char byte, std::ptrdiff_t start)
{
    for (auto at = static_cast<std::size_t>(start); at < text.size(); ++at) {
        if (text[at] == byte)
            return static_cast<std::ptrdiff_t>(at);
    }
    return -1;
}

bool IsCommentStart(char first, char second)
{
    return first == '/' && second == '/';
}

// The one rule, whichever way its inputs were found. Comment lines (a file's
// header, plans switched off by hand, the //FSXDAYS directive) are no flight
// plans and always stay. Of a plan only the first occurrence counts, and it
// must not stand at the very start: a plan's first field is its aircraft number.
bool Verdict(bool comment, std::int32_t percentage, std::int64_t airportAt, std::int64_t typeAt,
             const ReduceParameters& parameters)
{
    return comment || (percentage <= parameters.maxPercentage && airportAt > 0 && typeAt > 0);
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

bool KeepFlightPlanLine(std::string_view line, const ReduceParameters& parameters)
{
    const bool comment = line.size() >= 2 && IsCommentStart(line[0], line[1]);
    return Verdict(comment, FlightPlanPercentage(line), Find(line, parameters.airport, 0),
                   Find(line, parameters.flightType, 0), parameters);
}

bool BeginsWithUtf16Mark(std::string_view firstBytes)
{
    return firstBytes.starts_with("\xFF\xFE") || firstBytes.starts_with("\xFE\xFF");
}

LongLineTest::LongLineTest(const ReduceParameters& parameters)
    : m_parameters(parameters), m_airport(parameters.airport), m_flightType(parameters.flightType)
{
}

void LongLineTest::Add(std::string_view part)
{
    for (std::size_t i = 0; i < part.size() && m_length + i < 2; ++i)
        m_first[m_length + i] = part[i];
    // The fields that FlightPlanPercentage may read: before the first comma,
    // and between the second and the third.
    for (std::size_t at = 0; m_commas < 3 && at <= part.size();) {
        const std::size_t comma = std::min(part.find(',', at), part.size());
        if (m_commas == 0)
            m_firstField.Add(part.substr(at, comma - at));
        else if (m_commas == 2)
            m_thirdField.Add(part.substr(at, comma - at));
        if (comma == part.size())
            break;
        ++m_commas;
        at = comma + 1;
    }
    m_airport.Add(part, m_length);
    m_flightType.Add(part, m_length);
    m_length += part.size();
}

bool LongLineTest::Keep() const
{
    const std::int32_t percentage = m_commas == 1 ? m_firstField.Value() : m_commas == 3 ? m_thirdField.Value() : 0;
    return Verdict(m_length >= 2 && IsCommentStart(m_first[0], m_first[1]), percentage, m_airport.Position(),
                   m_flightType.Position(), m_parameters);
}

void LongLineTest::FirstOccurrence::Add(std::string_view part, std::uint64_t partStart)
{
    if (m_position >= 0 || part.empty())
        return;
    if (m_needle.empty()) {
        m_position = 0;
        return;
    }
    // An occurrence that starts in the tail ends within the needle's length.
    const std::string seam = m_tail + std::string(part.substr(0, m_needle.size() - 1));
    if (const std::size_t at = seam.find(m_needle); at != std::string::npos) {
        m_position = static_cast<std::int64_t>(partStart - m_tail.size() + at);
        return;
    }
    if (const std::size_t at = part.find(m_needle); at != std::string_view::npos) {
        m_position = static_cast<std::int64_t>(partStart + at);
        return;
    }
    const std::size_t keep = m_needle.size() - 1;
    m_tail = part.size() >= keep ? std::string(part.substr(part.size() - keep)) : seam.substr(seam.size() - std::min(seam.size(), keep));
}
