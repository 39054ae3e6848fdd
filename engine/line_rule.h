// What decides, line by line, what a run keeps: the window's rule over the
// settings it was given, or the rules that read lines as flight plans.
#pragma once

#include "flight_plan_reduction.h"

#include <cstdint>
#include <string_view>

class LineRule {
public:
    virtual ~LineRule() = default;
    // Whether the line numbered `number` (from 1) is kept. `text` is the
    // line's text, past a UTF-8 byte-order mark on the first line.
    virtual bool Keeps(std::string_view text, std::uint64_t number) const = 0;
    // A text that every kept line holds, unless it begins with COMMENT_MARK:
    // a run may step over the lines that hold neither without testing them.
    // Empty when no text rules a line out.
    virtual std::string_view RequiredText() const { return {}; }
};

// The window's rule: KeepFlightPlanLine over the settings typed.
class SettingsLineRule final : public LineRule {
public:
    explicit SettingsLineRule(const ReduceParameters& parameters) : m_parameters(parameters) {}
    bool Keeps(std::string_view text, std::uint64_t) const override { return KeepFlightPlanLine(text, m_parameters); }
    std::string_view RequiredText() const override { return ::RequiredText(m_parameters); }

private:
    const ReduceParameters& m_parameters;
};
