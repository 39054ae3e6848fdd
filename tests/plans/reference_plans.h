// What the plan options keep, computed the plain way: regular expressions
// over the fields, written from the guide's description of a plan line and
// without the reader's code.
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

struct ModelSettings {
    int maxPercentage = 100;
    std::string type = "#";
    std::vector<std::string> at;                    // "EDDF", or "ED*"
    std::vector<std::pair<std::string, int>> thin;  // the same, with a percentage
};

inline std::vector<std::string> Fields(const std::string& line)
{
    static const std::regex kBlanks("^[ \t]+|[ \t]+$");
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(std::regex_replace(line.substr(start, comma - start), kBlanks, ""));
    fields.push_back(std::regex_replace(line.substr(start), kBlanks, ""));
    return fields;
}

inline bool Full(const std::string& text, const std::string& pattern)
{
    static std::map<std::string, std::regex> compiled;
    const auto [at, added] = compiled.try_emplace(pattern);
    if (added)
        at->second = std::regex(pattern, std::regex::icase);
    return std::regex_match(text, at->second);
}

// Whether a line is a plan; its percentage, type and airports if so.
inline bool ModelPlan(const std::string& line, int& percentage, std::string& type, std::vector<std::string>& airports)
{
    const std::vector<std::string> f = Fields(line);
    if (f.size() < 11 || (f.size() - 5) % 6 != 0 || !Full(f[0], "AC#[0-9]{1,9}") || f[1].empty()
        || !Full(f[2], "[0-9]{1,3}%") || std::stoi(f[2]) > 100 || !Full(f[3], "WEEK|(1|2|3|4|6|8|12|24)HR")
        || !Full(f[4], "IFR|VFR"))
        return false;
    const std::string day = Full(f[3], "WEEK") ? "[0-6]/" : "";
    const std::string time = day + "([01]?[0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9])?";
    airports.clear();
    for (std::size_t leg = 5; leg < f.size(); leg += 6) {
        if (!Full(f[leg], time) || !Full(f[leg + 1], "@?" + time + "|TNG") || !Full(f[leg + 2], "[0-9]{1,5}")
            || !Full(f[leg + 3], "[FR]") || f[leg + 4].empty() || !Full(f[leg + 5], "[A-Z0-9]{3,5}"))
            return false;
        airports.push_back(f[leg + 5]);
        for (char& c : airports.back())
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    percentage = std::stoi(f[2]);
    type = f[4];
    for (char& c : type)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return true;
}

inline bool ModelMatches(const std::string& pattern, const std::string& airport)
{
    return pattern.back() == '*' ? airport.starts_with(pattern.substr(0, pattern.size() - 1)) : airport == pattern;
}

// Kept: comment and blank lines, lines that are no plan, and the plans the
// settings take. `notPlan` tells the lines that are no plan.
inline bool ModelKeeps(const std::string& line, const ModelSettings& settings, bool& notPlan)
{
    notPlan = false;
    const std::size_t text = line.find_first_not_of(" \t");
    if (text == std::string::npos || line.compare(text, 2, "//") == 0)
        return true;
    int percentage = 0;
    std::string type;
    std::vector<std::string> airports;
    if (!ModelPlan(line, percentage, type, airports))
        return notPlan = true;
    int limit = settings.maxPercentage;
    bool at = settings.at.empty();
    for (const std::string& airport : airports) {
        for (const std::string& pattern : settings.at)
            at = at || ModelMatches(pattern, airport);
        for (const auto& [pattern, percent] : settings.thin)
            limit = ModelMatches(pattern, airport) ? std::min(limit, percent) : limit;
    }
    return (settings.type == "#" || settings.type == type) && at && percentage <= limit;
}
