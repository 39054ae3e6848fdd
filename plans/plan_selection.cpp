/*
 * Decides which flight plans a run keeps, and names the result of that choice. ReadAirportPattern
 * and ReadPeakRule turn typed options into upper-cased AirportPatterns. SelectPlan tests each plan
 * against the selection's type, percentage, at, thin and peakPercentages, and PeakPercentage looks
 * up each destination. PlanNameParts turns the same selection into file-name parts, cutting a long
 * list down to a prefix and a digest, and PlanResultName hands those parts to SettingsFileName.
 */
#include "plan_selection.h"

#include <algorithm>
#include <cstdio>

namespace {

// Only ASCII letters and digits pass, so any other byte, including each byte of a multibyte
// character, makes a typed code invalid.
bool IsCodeCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string NamePart(const AirportPattern& pattern)
{
    // A prefix's "*" becomes "+", so ED* is named "ED+".
    return pattern.code + (pattern.prefix ? "+" : "");
}

// Names stay well under the 255 bytes a file name may have, with the
// input's own name before them.
constexpr std::size_t kLongestParts = 80;

// FNV-1a: the same digest on every system and every run.
std::string Digest(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char hex[9];
    // Eight lowercase hex digits, zero-padded, so every digest has the same length; the buffer's
    // ninth byte holds the terminating null.
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    return hex;
}

// The percentage a peak found for `airport`, or 100.
std::int32_t PeakPercentage(const PlanSelection& selection, std::string_view airport)
{
    // A destination longer than any code gets 100 without a lookup, which also keeps the copy
    // below within the buffer.
    if (airport.size() > LONGEST_AIRPORT_CODE)
        return 100;
    // Upper-casing into a stack buffer rather than a string means no allocation on each leg's
    // lookup; std::less<> lets the map be searched with the view.
    char code[LONGEST_AIRPORT_CODE];
    for (std::size_t i = 0; i < airport.size(); ++i)
        code[i] = AsciiUpper(airport[i]);
    const auto found = selection.peakPercentages.find(std::string_view(code, airport.size()));
    return found == selection.peakPercentages.end() ? 100 : found->second;
}

}  // namespace

std::string ReadAirportPattern(std::string_view text, AirportPattern& pattern)
{
    // A trailing "*" marks a prefix and is dropped before the code is checked: "ED*" gives code
    // "ED" with prefix set, while "ED" alone is rejected as too short.
    pattern.prefix = text.ends_with('*');
    const std::string_view code = pattern.prefix ? text.substr(0, text.size() - 1) : text;
    // Airports' codes have three to five letters or digits; a shorter one
    // would match nothing, and is a prefix without its "*".
    if (code.empty() || code.size() > LONGEST_AIRPORT_CODE || (!pattern.prefix && code.size() < 3)
        || !std::all_of(code.begin(), code.end(), IsCodeCharacter))
        return "is not an airport's code (3 to 5 letters or digits, ED* for every code that begins ED): \""
             + std::string(text) + '"';
    // Cleared first because the pattern may be reused; the code is stored upper-cased because
    // Matches compares upper-cased letters against it.
    pattern.code.clear();
    for (const char c : code)
        pattern.code += AsciiUpper(c);
    return {};
}

std::string ReadPeakRule(std::string_view text, PeakRule& rule)
{
    const std::size_t equals = text.find('=');
    const std::string_view count = equals == std::string_view::npos ? "" : text.substr(equals + 1);
    // At most six digits, so the count fits in 32 bits and stoul cannot fail; a missing "=" leaves
    // count empty and is rejected here.
    if (count.empty() || count.size() > 6 || count.find_first_not_of("0123456789") != std::string_view::npos)
        return "is not AIRPORT=MOVEMENTS, as EDDF=12: \"" + std::string(text) + '"';
    rule.movements = static_cast<std::uint32_t>(std::stoul(std::string(count)));
    // A lone "*" is no pattern ReadAirportPattern takes (its code would be empty), so it is stored
    // as an empty prefix, which Matches finds in every airport.
    if (text.substr(0, equals) == "*") {
        rule.airport = {"", true};
        return {};
    }
    return ReadAirportPattern(text.substr(0, equals), rule.airport);
}

bool SelectPlan(const FlightPlan& plan, const PlanSelection& selection)
{
    // With a type given, "IFR" keeps only plans with ifr set and any other type only the rest, so
    // "VFR" keeps plans with ifr false.
    if (plan.percentage > selection.maxPercentage
        || (selection.flightType != "#" && plan.ifr != (selection.flightType == "IFR")))
        return false;
    // Every airport of a plan is some leg's destination: leg 1 departs from
    // the last one's.
    std::int32_t limit = selection.maxPercentage;
    bool touchesAt = selection.at.empty();
    for (const Leg& leg : plan.legs) {
        for (const AirportPattern& pattern : selection.at)
            touchesAt = touchesAt || pattern.Matches(leg.destination);
        // Each thin rule and each found peak matching any destination can only lower the limit:
        // with maxPercentage 100, EDDF thinned to 50 and a peak giving EDDF 30, the limit is 30,
        // and a plan at 40 touching EDDF is dropped.
        for (const ThinRule& rule : selection.thin) {
            if (rule.airport.Matches(leg.destination))
                limit = std::min(limit, rule.percentage);
        }
        if (!selection.peakPercentages.empty())
            limit = std::min(limit, PeakPercentage(selection, leg.destination));
    }
    return touchesAt && plan.percentage <= limit;
}

std::vector<std::string> PlanNameParts(const PlanSelection& selection)
{
    std::vector<std::string> parts;
    if (selection.flightType != "#")
        parts.push_back(selection.flightType);
    if (!selection.at.empty()) {
        std::string part = "at";
        for (const AirportPattern& pattern : selection.at)
            part.append(part.size() == 2 ? "-" : ".").append(NamePart(pattern));
        parts.push_back(part);
    }
    if (!selection.thin.empty()) {
        std::string part = "thin";
        for (const ThinRule& rule : selection.thin)
            part.append(part.size() == 4 ? "-" : ".").append(NamePart(rule.airport)).append("-").append(std::to_string(rule.percentage));
        parts.push_back(part);
    }
    if (!selection.peaks.empty()) {
        std::string part = "peak";
        for (const PeakRule& rule : selection.peaks)
            part.append(part.size() == 4 ? "-" : ".").append(NamePart(rule.airport)).append("-").append(std::to_string(rule.movements));
        parts.push_back(part);
    }
    std::string whole;
    for (const std::string& part : parts)
        whole += part + '_';
    // The length is measured with a "_" after each part.
    if (whole.size() <= kLongestParts)
        return parts;
    // Past 80 characters, the parts collapse into one: the first 71 characters of the whole, "~"
    // and the eight-digit digest, 80 characters in all.
    return {whole.substr(0, kLongestParts - 9) + '~' + Digest(whole)};
}

std::string PlanResultName(std::string_view inputPath, std::string_view percentageText, const PlanSelection& selection,
                           DroppedLines dropped)
{
    std::vector<std::string> parts = PlanNameParts(selection);
    // This tests the selection rather than PlanNameParts' result, so a type alone is still
    // followed by "plans".
    if (selection.at.empty() && selection.thin.empty() && selection.peaks.empty())
        parts.emplace_back("plans");
    if (dropped == DroppedLines::CommentedOut)
        parts.emplace_back(COMMENTED_OUT_NAME_PART);
    return SettingsFileName(inputPath, percentageText, parts);
}
