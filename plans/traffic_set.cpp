/*
 * Loads a traffic set's airports and aircraft from the two files beside a flight-plan file, and
 * times legs from them. LoadTrafficSetBeside finds the files by the name that follows
 * FLIGHTPLANS_, reads each whole and splits it into lines. ReadAirportLine and ReadAircraftLine
 * take comma-separated fields and fill the set's positions and cruise speeds, skipping lines they
 * cannot read. ArrivalOf then gives a leg's arrival as its departure plus the great-circle
 * distance divided by the aircraft's speed. Every key is upper-cased, so lookups ignore letter
 * case.
 */
#include "traffic_set.h"

#include "utf8.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

std::string_view Trimmed(std::string_view text)
{
    // Strips blanks, tabs and double quotes from both ends; a field made only of these becomes
    // empty.
    const std::size_t first = text.find_first_not_of(" \t\"");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\"") - first + 1);
}

// The next comma-separated field of `rest`, which loses it.
std::string_view NextField(std::string_view& rest)
{
    const std::size_t comma = rest.find(',');
    const std::string_view field = Trimmed(rest.substr(0, comma));
    // Without a comma the field is the whole rest and rest becomes empty, so fields past a line's
    // end read as empty, which ReadAngle rejects.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    return field;
}

// "N50* 1.98'" (or with a degree sign), "S33.5" or "-33.5": degrees.
std::optional<double> ReadAngle(std::string_view text)
{
    double sign = 1;
    // A leading hemisphere letter gives the sign: S and W are negative.
    if (!text.empty() && (text.front() == 'N' || text.front() == 'S' || text.front() == 'E' || text.front() == 'W')) {
        sign = text.front() == 'S' || text.front() == 'W' ? -1 : 1;
        text.remove_prefix(1);
    }
    // strtod needs a null-terminated text, which a view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double degrees = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str())
        return std::nullopt;
    std::string_view rest(end);
    // Skips "*", blanks and every byte of 0x80 or above, so a UTF-8 degree sign is passed over
    // just as "*" is.
    while (!rest.empty() && (rest.front() == '*' || rest.front() == ' ' || static_cast<unsigned char>(rest.front()) >= 0x80))
        rest.remove_prefix(1);
    double minutes = 0;
    // A quote, or nothing at all, after the degrees means no minutes.
    if (!rest.empty() && rest.front() != '\'') {
        const std::string minutesText(rest);
        char* minutesEnd = nullptr;
        minutes = std::strtod(minutesText.c_str(), &minutesEnd);
        if (minutesEnd == minutesText.c_str())
            return std::nullopt;
    }
    // Minutes are added in the direction of the degrees. "N50* 1.98'" gives 50 + 1.98/60 = 50.033,
    // "S33.5" gives -33.5, and "-33.5" gives 33.5 turned negative again, -33.5.
    return sign * (std::fabs(degrees) + minutes / 60) * (degrees < 0 ? -1 : 1);
}

// The great-circle distance in nautical miles.
double DistanceNm(const TrafficSet::Place& a, const TrafficSet::Place& b)
{
    constexpr double kRadians = std::numbers::pi / 180;
    constexpr double kEarthRadiusNm = 3440.065;
    const double dLat = (b.latitude - a.latitude) * kRadians;
    const double dLon = (b.longitude - a.longitude) * kRadians;
    // Haversine: h is the squared half-chord; capping it at 1 keeps asin's argument in range when
    // rounding pushes it just past 1 for points nearly opposite each other.
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
                   + std::cos(a.latitude * kRadians) * std::cos(b.latitude * kRadians) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadiusNm * std::asin(std::sqrt(std::min(1.0, h)));
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path)
{
    // Opened in binary, so line ends arrive as written and ForEachLine removes each "\r" before a
    // "\n".
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

template <typename ReadLine>
void ForEachLine(std::string_view text, ReadLine read)
{
    // A final newline ends the loop without an empty last line.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        read(line);
        start = end + 1;
    }
}

}  // namespace

void ReadAirportLine(std::string_view line, TrafficSet& set)
{
    const std::string_view code = NextField(line);
    const std::optional<double> latitude = ReadAngle(NextField(line));
    const std::optional<double> longitude = ReadAngle(NextField(line));
    // A later line for the same code replaces the earlier one.
    if (!code.empty() && latitude && longitude)
        set.airports[AsciiUpperCased(code)] = {*latitude, *longitude};
}

void ReadAircraftLine(std::string_view line, TrafficSet& set)
{
    const std::string_view aircraft = NextField(line);
    const std::string speed(NextField(line));
    // No aircraft cruises at more than this many knots; a larger number is
    // a slip, and times nothing.
    constexpr long kFastest = 2000;
    char* end = nullptr;
    const long knots = std::strtol(speed.c_str(), &end, 10);
    // The name must begin with AC# in any letter case, and strtol must consume the whole speed
    // field: "450" times flights, while "450kt" or "0" times nothing.
    if (AsciiUpperCased(aircraft).starts_with("AC#") && end != speed.c_str() && *end == '\0' && knots > 0 && knots <= kFastest)
        set.cruiseKnots[AsciiUpperCased(aircraft)] = static_cast<int>(knots);
}

std::optional<PlanSeconds> TrafficSet::ArrivalOf(const FlightPlan& plan, std::size_t leg) const
{
    // The origin is the previous leg's destination, or the last leg's destination for leg 0.
    const auto origin = airports.find(AsciiUpperCased(plan.Origin(leg)));
    const auto destination = airports.find(AsciiUpperCased(plan.legs[leg].destination));
    const auto speed = cruiseKnots.find(AsciiUpperCased(plan.aircraft));
    if (origin == airports.end() || destination == airports.end() || speed == cruiseKnots.end())
        return std::nullopt;
    // 450 nautical miles at 450 knots is one hour, so the arrival is departure + 3600. The result
    // is not reduced to the plan's period and may pass it.
    const double hours = DistanceNm(origin->second, destination->second) / speed->second;
    return plan.legs[leg].departure + static_cast<PlanSeconds>(std::lround(hours * SECONDS_PER_HOUR));
}

std::optional<TrafficSet> LoadTrafficSetBeside(const std::string& flightPlansPath)
{
    namespace fs = std::filesystem;
    // The path's bytes are read as UTF-8.
    const fs::path path(std::u8string(flightPlansPath.begin(), flightPlansPath.end()));
    const std::u8string name = path.filename().u8string();
    const std::string upperName = AsciiUpperCased(std::string(name.begin(), name.end()));
    constexpr std::string_view kPrefix = "FLIGHTPLANS_";
    if (!upperName.starts_with(kPrefix))
        return std::nullopt;
    // The set name is everything after FLIGHTPLANS_, upper-cased: FlightPlans_EU.txt leads to a
    // search for AIRPORTS_EU.TXT and AIRCRAFT_EU.TXT in any letter case.
    const std::string set = upperName.substr(kPrefix.size());
    fs::path airportsPath;
    fs::path aircraftPath;
    std::error_code error;
    // A bare file name is looked for in the current folder.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // With an error code given, a folder that cannot be read is iterated as empty, and the load
    // then fails below; of two names differing only in case, the one listed last wins.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        // A pipe or a device there would never end.
        if (!entry.is_regular_file(error))
            continue;
        const std::u8string entryName = entry.path().filename().u8string();
        const std::string upper = AsciiUpperCased(std::string(entryName.begin(), entryName.end()));
        if (upper == "AIRPORTS_" + set)
            airportsPath = entry.path();
        else if (upper == "AIRCRAFT_" + set)
            aircraftPath = entry.path();
    }
    // If either file is missing or unreadable, the result is no set at all, not half of one.
    if (airportsPath.empty() || aircraftPath.empty())
        return std::nullopt;
    const std::optional<std::string> airports = ReadWhole(airportsPath);
    const std::optional<std::string> aircraft = ReadWhole(aircraftPath);
    if (!airports || !aircraft)
        return std::nullopt;
    TrafficSet loaded;
    // Unreadable lines are skipped, so a set may load with few or no entries; ArrivalOf then
    // returns none for whatever is missing.
    ForEachLine(*airports, [&](std::string_view line) { ReadAirportLine(line, loaded); });
    ForEachLine(*aircraft, [&](std::string_view line) { ReadAircraftLine(line, loaded); });
    return loaded;
}
