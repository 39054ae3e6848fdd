// The airports and aircraft files of a traffic set, which lie beside its
// flight plans (Flightplans_X.txt, Airports_X.txt, Aircraft_X.txt): where
// each airport is, and how fast each aircraft cruises, so that an arrival
// without "@" can be timed as the simulator times it.
#pragma once

#include "flight_plan.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

struct TrafficSet {
    struct Place {
        double latitude = 0;   // degrees, north positive
        double longitude = 0;  // degrees, east positive
    };
    std::map<std::string, Place, std::less<>> airports;  // by upper-cased code
    std::map<std::string, int, std::less<>> cruiseKnots;  // by upper-cased aircraft number ("AC#12")

    // When the simulator lands the leg flown by `plan`'s aircraft from
    // `origin`: departure plus distance over cruise speed; nothing where
    // the set does not know the airports or the aircraft.
    std::optional<PlanSeconds> ArrivalOf(const FlightPlan& plan, std::size_t leg) const;
};

// Reads "EDDF,N50* 1.98',E8* 34.25',364" (or degrees as decimals) and
// "AC#1,450,\"Boeing 737-800\"" lines; other lines are passed over.
void ReadAirportLine(std::string_view line, TrafficSet& set);
void ReadAircraftLine(std::string_view line, TrafficSet& set);

// The set's files beside `flightPlansPath` when its name is
// Flightplans_X.txt and both Airports_X.txt and Aircraft_X.txt are there
// (letter case ignored); nothing otherwise.
std::optional<TrafficSet> LoadTrafficSetBeside(const std::string& flightPlansPath);
