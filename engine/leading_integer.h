// Reads a number the way the C runtime's atoi does, so that texts like "25%",
// " 7" or "abc" give the values flight-plan authors and users expect.
#pragma once

#include <cstdint>
#include <string_view>

// Skips leading white space, takes an optional sign and the digits that
// follow; no digits give 0. The value wraps modulo 2^32 instead of overflowing.
std::int32_t ReadLeadingInteger(std::string_view text);

// The same reading over a text that arrives in parts, as the field of a
// line too long to hold does.
class LeadingIntegerReader {
public:
    void Add(std::string_view part);
    std::int32_t Value() const;

private:
    enum class Stage { Blanks, Digits, Done };
    Stage m_stage = Stage::Blanks;
    bool m_negative = false;
    std::uint32_t m_value = 0;
};
