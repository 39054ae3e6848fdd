// The settings of one run, as the user typed them, and the name of the file
// a run writes them to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The settings of one run, built once from the texts the user typed.
struct ReduceParameters {
    std::string percentageText;  // the percentage text as typed, named in the output file
    std::int32_t maxPercentage;  // its decimal value; plans shown at this density or below pass
    std::string airport;         // upper-cased; searched for anywhere after a line's first byte
    std::string flightType;      // upper-cased "IFR", "VFR" or WILDCARD
};

// Stands for every airport or both flight types: it is found in every flight
// plan, whose first field is written like AC#12.
inline constexpr std::string_view WILDCARD = "#";

// What the settings are when the user gives none, which the dialog opens
// with and orvanta-reduce takes: every plan shown at 30 percent or less, of
// every airport and both types.
inline constexpr std::string_view DEFAULT_PERCENTAGE = "30";
inline constexpr std::string_view DEFAULT_AIRPORT = WILDCARD;
inline constexpr std::string_view DEFAULT_FLIGHT_TYPE = WILDCARD;
// The flight types a run can be given, in the order the dialog adds them.
inline constexpr std::string_view FLIGHT_TYPES[] = {"IFR", "VFR", WILDCARD};
// How many characters of the typed percentage and airport a run takes: the
// dialog cuts longer text, orvanta-reduce refuses it.
inline constexpr std::size_t PERCENTAGE_MAX_LENGTH = 3;
inline constexpr std::size_t AIRPORT_MAX_LENGTH = 4;

// What a run does with the lines its rule does not keep: leaves them out, or
// writes them as comment lines (COMMENT_MARK before the line), so that the
// result holds every line and a dropped one comes back by removing the mark.
enum class DroppedLines { Left, CommentedOut };

ReduceParameters MakeReduceParameters(std::string_view percentageRaw, std::string_view airportRaw,
                                      std::string_view flightTypeRaw);
// Commented out, the result is named apart: the settings and
// COMMENTED_OUT_NAME_PART in a SettingsFileName.
std::string MakeOutputFileName(std::string_view inputPath, const ReduceParameters& parameters,
                               DroppedLines dropped = DroppedLines::Left);
// The name of a result of settings beyond the window's: the input's path
// without its last four characters (its ".txt"), "_", the percentage, "%_",
// the parts joined by "_", and "_.txt". A name of the window's settings ends
// in "_.txt" only with at most AIRPORT_MAX_LENGTH characters after "%_";
// given parts of five characters or more, the two never meet.
std::string SettingsFileName(std::string_view inputPath, std::string_view percentageText,
                             const std::vector<std::string>& parts);
// The part of such a name that says dropped lines were commented out.
inline constexpr std::string_view COMMENTED_OUT_NAME_PART = "commented";
