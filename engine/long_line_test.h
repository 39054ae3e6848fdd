// The line test for a line too long to hold in memory: its text arrives in
// parts, in order, and the verdict is the one KeepFlightPlanLine gives for
// the whole text.
#pragma once

#include "flight_plan_reduction.h"
#include "leading_integer.h"

#include <cstdint>
#include <string>
#include <string_view>

class LongLineTest {
public:
    explicit LongLineTest(const ReduceParameters& parameters);

    void Add(std::string_view part);
    bool Keep() const;

private:
    // Where a text first occurs, also across the parts' seams.
    class FirstOccurrence {
    public:
        explicit FirstOccurrence(std::string_view needle) : m_needle(needle) {}
        void Add(std::string_view part, std::uint64_t partStart);
        std::int64_t Position() const { return m_position; }

    private:
        std::string_view m_needle;
        std::string m_tail;  // the last bytes before the next part, one fewer than the needle has
        std::int64_t m_position = -1;
    };

    const ReduceParameters& m_parameters;
    std::uint64_t m_length = 0;
    char m_first[2] = {};
    int m_commas = 0;
    LeadingIntegerReader m_firstField;  // the text before the first comma
    LeadingIntegerReader m_thirdField;  // the text between the second and the third
    FirstOccurrence m_airport;
    FirstOccurrence m_flightType;
};
