/*
 * Turns the texts the user typed into a run's settings and derives the result's file name from the
 * input path and those settings. Each name starts from the input path without its last four
 * characters, cut by WithoutLastCharacters. With dropped lines left out, MakeOutputFileName joins
 * the non-wildcard airport and flight type itself. With dropped lines commented out, it hands them
 * and COMMENTED_OUT_NAME_PART to SettingsFileName.
 */
#include "reduce_parameters.h"

#include "file_access.h"
#include "utf8.h"
#include "leading_integer.h"

#include <vector>

namespace {

// Drops the last `count` characters of a path's file name without splitting
// one; a shorter name goes whole, but its folder always stays.
std::string_view WithoutLastCharacters(std::string_view path, std::size_t count)
{
    const std::size_t nameStart = FileNameStart(path);
    // Holds the byte offset at which each character of the file name begins, stepping by
    // CharacterLength so a multi-byte character is never split.
    std::vector<std::size_t> starts;
    for (std::size_t at = nameStart; at < path.size(); at += CharacterLength(path, at))
        starts.push_back(at);
    // For "C:\\data\\plans.txt" and a count of 4, the name has 9 starts, and starts[5] is the '.',
    // so "C:\\data\\plans" is kept; a name of 4 characters or fewer cuts back to nameStart.
    return path.substr(0, starts.size() > count ? starts[starts.size() - count] : nameStart);
}

}  // namespace

ReduceParameters MakeReduceParameters(std::string_view percentageRaw, std::string_view airportRaw,
                                      std::string_view flightTypeRaw)
{
    return ReduceParameters{
        .percentageText = std::string(percentageRaw),
        .maxPercentage = ReadLeadingInteger(percentageRaw),
        .airport = AsciiUpperCased(airportRaw),
        .flightType = AsciiUpperCased(flightTypeRaw),
    };
}

std::string SettingsFileName(std::string_view inputPath, std::string_view percentageText,
                             const std::vector<std::string>& parts)
{
    std::string name(WithoutLastCharacters(inputPath, 4));
    name.append("_").append(percentageText).append("%_");
    for (const std::string& part : parts)
        name.append(part).append("_");
    return name + ".txt";
}

std::string MakeOutputFileName(std::string_view inputPath, const ReduceParameters& parameters, DroppedLines dropped)
{
    if (dropped == DroppedLines::CommentedOut) {
        std::vector<std::string> parts;
        // Wildcards add no part: airport "EDDF" with type "#" gives
        // "plans_30%_EDDF_commented_.txt".
        for (const std::string& text : {parameters.airport, parameters.flightType}) {
            if (text != WILDCARD)
                parts.push_back(text);
        }
        parts.emplace_back(COMMENTED_OUT_NAME_PART);
        return SettingsFileName(inputPath, parameters.percentageText, parts);
    }
    std::string name(WithoutLastCharacters(inputPath, 4));
    name += '_';
    name += parameters.percentageText;
    name += "%_";
    const bool anyAirport = parameters.airport == WILDCARD;
    const bool anyType = parameters.flightType == WILDCARD;
    if (!anyAirport)
        name += parameters.airport;
    // The underscore goes only between two named parts: "EDDF" and "IFR" give
    // "plans_30%_EDDF_IFR.txt", only "IFR" gives "plans_30%_IFR.txt", and two wildcards give
    // "plans_30%_.txt".
    if (!anyAirport && !anyType)
        name += '_';
    if (!anyType)
        name += parameters.flightType;
    name += ".txt";
    return name;
}
