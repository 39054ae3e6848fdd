#include "flight_plan.h"

#include <array>

namespace {

constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Blanks around a field are the writer's layout, not its value.
std::string_view Trimmed(std::string_view field)
{
    while (!field.empty() && IsBlank(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && IsBlank(field.back()))
        field.remove_suffix(1);
    return field;
}

// Whether `text` is `upper` in any letter case.
bool Is(std::string_view text, std::string_view upper)
{
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Upper(text[i]) != upper[i])
            return false;
    }
    return true;
}

// A whole number of 1 to `maxDigits` digits, and nothing else.
bool ReadNumber(std::string_view text, std::size_t maxDigits, std::int32_t& value)
{
    if (text.empty() || text.size() > maxDigits)
        return false;
    value = 0;
    for (const char c : text) {
        if (!IsDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// "hh:mm" or "hh:mm:ss", the hour of one or two digits; in a weekly plan
// with the day 0 to 6 and "/" before it, in a shorter one without.
bool ReadTime(std::string_view text, bool weekly, PlanSeconds& seconds)
{
    std::int32_t day = 0;
    const std::size_t slash = text.find('/');
    if (weekly != (slash != std::string_view::npos))
        return false;
    if (weekly) {
        if (!ReadNumber(text.substr(0, slash), 1, day) || day > 6)
            return false;
        text.remove_prefix(slash + 1);
    }
    const std::size_t colon = text.find(':');
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    if (colon == std::string_view::npos || !ReadNumber(text.substr(0, colon), 2, hour) || hour > 23)
        return false;
    text.remove_prefix(colon + 1);
    const std::size_t secondColon = text.find(':');
    if (!ReadNumber(text.substr(0, secondColon), 2, minute) || text.substr(0, secondColon).size() != 2 || minute > 59)
        return false;
    if (secondColon != std::string_view::npos) {
        const std::string_view secondText = text.substr(secondColon + 1);
        if (secondText.size() != 2 || !ReadNumber(secondText, 2, second) || second > 59)
            return false;
    }
    seconds = day * SECONDS_PER_DAY + hour * SECONDS_PER_HOUR + minute * 60 + second;
    return true;
}

// WEEK, 24HR, or a number of hours that divides the day, in any letter case
// (files write "24Hr").
bool ReadPeriod(std::string_view text, PlanSeconds& period)
{
    if (Is(text, "WEEK")) {
        period = SECONDS_PER_WEEK;
        return true;
    }
    std::int32_t hours = 0;
    if (text.size() < 3 || !Is(text.substr(text.size() - 2), "HR") || !ReadNumber(text.substr(0, text.size() - 2), 2, hours))
        return false;
    constexpr std::array<std::int32_t, 8> kHours = {1, 2, 3, 4, 6, 8, 12, 24};
    for (const std::int32_t allowed : kHours) {
        if (hours == allowed) {
            period = hours * SECONDS_PER_HOUR;
            return true;
        }
    }
    return false;
}

// Three to five letters or digits: the codes the simulators' airports have.
bool IsAirportCode(std::string_view text)
{
    if (text.size() < 3 || text.size() > 5)
        return false;
    for (const char c : text) {
        if (!IsDigit(c) && (Upper(c) < 'A' || Upper(c) > 'Z'))
            return false;
    }
    return true;
}

// A field as a reason quotes it: enough to find it in the line.
std::string Quoted(std::string_view field)
{
    constexpr std::size_t kShown = 24;
    return '"' + std::string(field.substr(0, kShown)) + (field.size() > kShown ? "...\"" : "\"");
}

// Why the leg's field `index` (0 to 5) cannot be read, or nothing.
std::string ReadLegField(std::size_t index, std::string_view field, bool weekly, Leg& leg)
{
    std::int32_t number = 0;
    switch (index) {
    case 0:
        return ReadTime(field, weekly, leg.departure) ? std::string() : "the departure time " + Quoted(field) + " cannot be read";
    case 1:
        leg.fixedArrival = field.starts_with('@');
        leg.touchAndGo = Is(field, "TNG");
        if (leg.touchAndGo || ReadTime(field.substr(leg.fixedArrival ? 1 : 0), weekly, leg.arrival))
            return {};
        return "the arrival time " + Quoted(field) + " cannot be read";
    case 2:
        return ReadNumber(field, 5, number) ? std::string() : "the flight level " + Quoted(field) + " is not a number";
    case 3:
        return Is(field, "F") || Is(field, "R") ? std::string() : Quoted(field) + " is neither F nor R";
    case 4:
        leg.flightNumber = field;
        return field.empty() ? "the flight number is empty" : std::string();
    default:
        leg.destination = field;
        return IsAirportCode(field) ? std::string() : "the destination " + Quoted(field) + " is not an airport's code";
    }
}

std::string ReadHeaderField(std::size_t index, std::string_view field, FlightPlan& plan)
{
    std::int32_t number = 0;
    switch (index) {
    case 0:
        plan.aircraft = field;
        return field.size() > 3 && Is(field.substr(0, 3), "AC#") && ReadNumber(field.substr(3), 9, number)
                 ? std::string()
                 : "the first field " + Quoted(field) + " is not AC# and a number";
    case 1:
        plan.registration = field;
        return field.empty() ? "the registration is empty" : std::string();
    case 2:
        return field.ends_with('%') && ReadNumber(field.substr(0, field.size() - 1), 3, plan.percentage)
                    && plan.percentage <= 100
                 ? std::string()
                 : "the display percentage " + Quoted(field) + " is not a number from 0 to 100 and %";
    case 3:
        return ReadPeriod(field, plan.period)
                 ? std::string()
                 : "the repeat period " + Quoted(field) + " is not WEEK, 24HR, 12HR, 8HR, 6HR, 4HR, 3HR, 2HR or 1HR";
    default:
        plan.ifr = Is(field, "IFR");
        return plan.ifr || Is(field, "VFR") ? std::string() : "the flight type " + Quoted(field) + " is neither IFR nor VFR";
    }
}

}  // namespace

std::string ReadFlightPlan(std::string_view line, FlightPlan& plan)
{
    plan.legs.clear();
    std::size_t index = 0;
    for (std::size_t start = 0;; ++index) {
        const std::size_t comma = line.find(',', start);
        const std::string_view field = Trimmed(line.substr(start, comma == std::string_view::npos ? line.npos : comma - start));
        std::string why;
        if (index < PLAN_HEADER_FIELDS) {
            why = ReadHeaderField(index, field, plan);
        } else {
            const std::size_t legField = (index - PLAN_HEADER_FIELDS) % LEG_FIELDS;
            if (legField == 0)
                plan.legs.emplace_back();
            why = ReadLegField(legField, field, plan.period == SECONDS_PER_WEEK, plan.legs.back());
            if (!why.empty())
                why = "leg " + std::to_string(plan.legs.size()) + ": " + why;
        }
        if (!why.empty())
            return why;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    const std::size_t fields = index + 1;
    if (fields < PLAN_HEADER_FIELDS)
        return "it has " + std::to_string(fields) + " fields; a plan has " + std::to_string(PLAN_HEADER_FIELDS)
             + " before its legs";
    if (plan.legs.empty())
        return "it has no legs";
    if (const std::size_t last = (fields - PLAN_HEADER_FIELDS) % LEG_FIELDS; last != 0)
        return "leg " + std::to_string(plan.legs.size()) + " has " + std::to_string(last) + " of its "
             + std::to_string(LEG_FIELDS) + " fields";
    return {};
}

bool IsCommentOrBlankLine(std::string_view line)
{
    const std::size_t text = line.find_first_not_of(" \t");
    return text == std::string_view::npos || line.substr(text).starts_with("//");
}

bool SameCode(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    }
    return true;
}
