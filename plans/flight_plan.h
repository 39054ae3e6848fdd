// Reads a line of a TTools flight-plan file as a flight plan: its fields,
// legs, airports and times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Times in seconds from the start of the plan's period (day 0, 00:00:00 for
// a weekly plan).
using PlanSeconds = std::int32_t;

inline constexpr PlanSeconds SECONDS_PER_HOUR = 3600;
inline constexpr PlanSeconds SECONDS_PER_DAY = 24 * SECONDS_PER_HOUR;
inline constexpr PlanSeconds SECONDS_PER_WEEK = 7 * SECONDS_PER_DAY;

struct Leg {
    PlanSeconds departure = 0;
    PlanSeconds arrival = 0;    // none for a touch-and-go leg
    bool fixedArrival = false;  // "@": the aircraft lands then, whatever its speed
    bool touchAndGo = false;    // "TNG": circuits at the destination, no arrival time
    std::string_view flightNumber;
    std::string_view destination;  // an ICAO code, as written
};

// The fields of one plan line. The views point into the line read.
struct FlightPlan {
    std::string_view aircraft;  // "AC#12": the aircraft's number in the set's aircraft file
    std::string_view registration;
    std::int32_t percentage = 0;   // the display percentage, 0 to 100
    PlanSeconds period = 0;        // how often it repeats: SECONDS_PER_WEEK, SECONDS_PER_DAY, or hours
    bool ifr = true;               // the type field: IFR, or VFR
    std::vector<Leg> legs;         // at least one; leg 1 departs from the last leg's destination

    std::string_view Origin(std::size_t leg) const
    {
        return legs[(leg == 0 ? legs.size() : leg) - 1].destination;
    }
};

// Fields before the legs, and of each leg.
inline constexpr std::size_t PLAN_HEADER_FIELDS = 5;
inline constexpr std::size_t LEG_FIELDS = 6;
// The longest code an airport has: three to five letters or digits.
inline constexpr std::size_t LONGEST_AIRPORT_CODE = 5;
// The most legs a plan may have that the traffic compilers take.
inline constexpr std::size_t MAX_LEGS = 200;

// Reads `line` into `plan` (whose legs' storage is reused from line to line).
// Returns an empty text when the line is a flight plan, else why it is not,
// in words that follow "not a flight plan: ".
std::string ReadFlightPlan(std::string_view line, FlightPlan& plan);

// A comment line: "//" after any blanks. Comment and blank lines are no
// plans, and nothing to report.
bool IsCommentOrBlankLine(std::string_view line);
