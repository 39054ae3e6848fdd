// Which flight plans a run keeps, read as plans: by their type and display
// percentage fields and the airports of their legs, never by other text.
#pragma once

#include "flight_plan.h"
#include "orvanta_engine.h"
#include "utf8.h"

#include <cassert>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// An ICAO code, or its first letters with "*" after them ("ED*": Germany).
struct AirportPattern {
    std::string code;  // upper-cased, without the "*"; at most LONGEST_AIRPORT_CODE letters
    bool prefix = false;

    // Asked for every leg of every plan: inline, and comparing every letter
    // without stopping at the first that differs, since the codes a file
    // holds share their first letters and no branch would guess where.
    bool Matches(std::string_view airport) const
    {
        assert(code.size() <= LONGEST_AIRPORT_CODE);
        if (prefix ? airport.size() < code.size() : airport.size() != code.size())
            return false;
        unsigned differ = 0;
        for (std::size_t i = 0; i < LONGEST_AIRPORT_CODE; ++i) {
            if (i < code.size()) {
                differ |= static_cast<unsigned char>(AsciiUpper(airport[i]) ^ code[i]);
            }
        }
        return differ == 0;
    }
};

// Reads one pattern as typed; returns why it is none, or an empty text.
std::string ReadAirportPattern(std::string_view text, AirportPattern& pattern);

// Plans touching `airport` are kept only up to `percentage`.
struct ThinRule {
    AirportPattern airport;
    std::int32_t percentage = 0;
};

// The airports to bring down to at most `movements` in their busiest hour.
struct PeakRule {
    AirportPattern airport;  // "*" (no code, a prefix) for every airport
    std::uint32_t movements = 0;
};

struct PlanSelection {
    std::int32_t maxPercentage = 100;
    std::string flightType = "#";            // "IFR", "VFR", or "#" for both
    std::vector<AirportPattern> at;          // empty: every plan; else plans touching one of them
    std::vector<ThinRule> thin;
    std::vector<PeakRule> peaks;             // named in the result; they select through peakPercentages
    // The percentage found for each airport a peak applies to, by its
    // upper-cased code: a "*" peak gives every airport its own.
    std::map<std::string, std::int32_t, std::less<>> peakPercentages;
};

// Reads AIRPORT=N for a peak: a code, a prefix, or "*" for every airport.
std::string ReadPeakRule(std::string_view text, PeakRule& rule);

// Whether a plan of the right type touches an airport of `at` (where given),
// and its percentage is at most the selection's and at most that of every
// thinned airport it departs from or arrives at.
bool SelectPlan(const FlightPlan& plan, const PlanSelection& selection);

// What a result's name says of the selection, as parts of a SettingsFileName:
// the type, "at-" and the airports, "thin-" and the airports with their
// percentages, "peak-" and the airports with their peaks, "+" for a
// prefix's "*" (which no Windows name may hold). A
// long list is cut and ended with a digest of the whole, so that the name
// stays one a file system takes, and still tells settings apart.
std::vector<std::string> PlanNameParts(const PlanSelection& selection);

// The name of a result of the plan options: a SettingsFileName of
// PlanNameParts, with "plans" where they hold no airports, and
// COMMENTED_OUT_NAME_PART where dropped lines are commented out. Every such
// name holds a part of five characters or more that no result of the
// window's rule holds, whatever the letter case.
std::string PlanResultName(std::string_view inputPath, std::string_view percentageText, const PlanSelection& selection,
                           DroppedLines dropped);
