// The departures and arrivals a flight plan makes in a week, hour by hour,
// and the percentage that brings an airport's busiest hour down to a peak.
#pragma once

#include "flight_plan.h"
#include "traffic_set.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

inline constexpr int HOURS_PER_WEEK = 168;

// Calls movement(airport, hourOfWeek, isDeparture) for every departure and
// arrival `plan` makes in a week at an airport that counted(airport) takes:
// a weekly plan once, a daily one every day, an hourly one every period. A
// departure is at the leg's departure time from the airport it leaves, an
// arrival at its destination: at the time written with "@"; without it as
// `set` times it where it knows the airports and the aircraft, else as
// written; a written arrival before the departure is taken when it next
// comes round. A touch-and-go leg flies circuits and is back within
// minutes: a departure and an arrival in its departure hour. Times are
// worked out only for the airports counted: they cost divisions, and most
// runs count one airport of many.
template <typename Counted, typename Movement>
void ForEachMovement(const FlightPlan& plan, const TrafficSet* set, Counted counted, Movement movement)
{
    const PlanSeconds period = plan.period;
    const int repeats = SECONDS_PER_WEEK / period;
    for (std::size_t i = 0; i < plan.legs.size(); ++i) {
        const Leg& leg = plan.legs[i];
        const std::string_view origin = plan.Origin(i);
        const bool departs = counted(origin);
        const bool arrives = counted(leg.destination);
        if (!departs && !arrives)
            continue;
        const PlanSeconds departure = leg.departure % period;
        std::int64_t flight = 0;
        if (arrives && !leg.touchAndGo) {
            const std::optional<PlanSeconds> timed = leg.fixedArrival || !set ? std::nullopt : set->ArrivalOf(plan, i);
            flight = timed ? std::int64_t{*timed} - leg.departure : (leg.arrival % period - departure + period) % period;
        }
        // However long a timed flight, its hour is one of the week's.
        const auto hourOfWeek = [](std::int64_t at) {
            return static_cast<int>((at % SECONDS_PER_WEEK + SECONDS_PER_WEEK) % SECONDS_PER_WEEK / SECONDS_PER_HOUR);
        };
        for (int r = 0; r < repeats; ++r) {
            const std::int64_t at = std::int64_t{r} * period + departure;
            if (departs)
                movement(origin, hourOfWeek(at), true);
            if (arrives)
                movement(leg.destination, hourOfWeek(at + flight), false);
        }
    }
}

struct HourMovements {
    std::uint32_t departures = 0;
    std::uint32_t arrivals = 0;

    std::uint32_t Total() const { return departures + arrivals; }
};
using WeekMovements = std::array<HourMovements, HOURS_PER_WEEK>;

// The hour of the week with the most movements (the first of equals).
int BusiestHour(const WeekMovements& week);

// One movement at an airport, of a plan shown at `percentage`: two bytes.
struct PeakMovement {
    std::uint8_t percentage;
    std::uint8_t hour;
};

// The highest percentage from 0 to 100 at which the busiest hour of the
// movements of the plans shown at it or below has at most `peak` movements;
// none when even 0 has more.
std::optional<int> PercentageForPeak(const std::vector<PeakMovement>& movements, std::uint32_t peak);
