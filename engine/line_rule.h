// What decides, line by line, what a run keeps: the window's rule over the
// settings it was given, or the rules that read lines as flight plans.
#pragma once

#include "reduce_parameters.h"

#include <cstdint>
#include <string_view>

class LineRule {
public:
    virtual ~LineRule() = default;
    // Whether the line numbered `number` (from 1) is kept. `text` is the
    // line's text, past a UTF-8 byte-order mark on the first line.
    virtual bool Keeps(std::string_view text, std::uint64_t number) const = 0;
    // A text that every kept line holds, unless it is a comment line: a run
    // may step over the lines that hold neither without testing them (it
    // reads every line that may be a comment or blank line, which it counts
    // apart from flight plans). Empty when no text rules a line out.
    virtual std::string_view RequiredText() const { return {}; }
};

// A line whose text begins with this is a comment line.
inline constexpr std::string_view COMMENT_MARK = "//";
bool IsCommentLine(std::string_view line);
// What the window counts as a flight plan: a line that is no comment line and
// holds more than blanks.
bool IsFlightPlanLine(std::string_view line);

// The number that begins a line's third field, between its second and third
// commas: the plan's display percentage; 0 where there is none.
std::int32_t FlightPlanPercentage(std::string_view line);
// The window's rule. A line is kept when it is a comment line (its text
// begins with "//"), or a flight plan shown at the maximum or below that
// holds the airport and the type after its first byte.
bool KeepFlightPlanLine(std::string_view line, const ReduceParameters& parameters);
// A text that every line KeepFlightPlanLine keeps holds, unless it is a
// comment line: whatever steps over lines without testing them may step over
// a line whose bytes hold neither this text nor begin with "//". Empty when
// no text rules a line out.
std::string_view RequiredText(const ReduceParameters& parameters);

// The window's rule as a LineRule over the settings typed.
class SettingsLineRule final : public LineRule {
public:
    explicit SettingsLineRule(const ReduceParameters& parameters) : m_parameters(parameters) {}
    bool Keeps(std::string_view text, std::uint64_t) const override { return KeepFlightPlanLine(text, m_parameters); }
    std::string_view RequiredText() const override { return ::RequiredText(m_parameters); }

private:
    const ReduceParameters& m_parameters;
};
