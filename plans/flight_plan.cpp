#include "flight_plan.h"

#include "utf8.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Blanks around a field are the writer's layout, not its value.
[[gnu::always_inline]] inline std::string_view Trimmed(std::string_view field)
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
        if (AsciiUpper(text[i]) != upper[i])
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

// The value of two digits at `at`, or -1.
int TwoDigits(std::string_view text, std::size_t at)
{
    const unsigned tens = static_cast<unsigned>(text[at] - '0');
    const unsigned ones = static_cast<unsigned>(text[at + 1] - '0');
    return tens < 10 && ones < 10 ? static_cast<int>(tens * 10 + ones) : -1;
}

// "hh:mm" or "hh:mm:ss", the hour of one or two digits; in a weekly plan
// with the day 0 to 6 and "/" before it, in a shorter one without. Every
// leg has two: the fixed places of the colons are looked at first.
[[gnu::always_inline]] inline bool ReadTime(std::string_view text, bool weekly, PlanSeconds& seconds)
{
    int day = 0;
    if (weekly) {
        if (text.size() < 2 || text[1] != '/' || text[0] < '0' || text[0] > '6')
            return false;
        day = text[0] - '0';
        text.remove_prefix(2);
    }
    int second = 0;
    if (text.size() >= 7 && text[text.size() - 3] == ':') {
        second = TwoDigits(text, text.size() - 2);
        if (second < 0 || second > 59)
            return false;
        text.remove_suffix(3);
    }
    const std::size_t size = text.size();
    if (size < 4 || size > 5 || text[size - 3] != ':')
        return false;
    const int minute = TwoDigits(text, size - 2);
    const int hour = size == 5 ? TwoDigits(text, 0) : IsDigit(text[0]) ? text[0] - '0' : -1;
    if (minute < 0 || minute > 59 || hour < 0 || hour > 23)
        return false;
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
    // Written as the traffic tools write them: "01HR" is no period.
    std::int32_t hours = 0;
    if (text.size() < 3 || text.front() == '0' || !Is(text.substr(text.size() - 2), "HR")
        || !ReadNumber(text.substr(0, text.size() - 2), 2, hours))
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
    if (text.size() < 3 || text.size() > LONGEST_AIRPORT_CODE)
        return false;
    for (const char c : text) {
        if (!IsDigit(c) && (AsciiUpper(c) < 'A' || AsciiUpper(c) > 'Z'))
            return false;
    }
    return true;
}

// The fields of a plan line, in their order; a leg's six repeat.
enum class Field : std::uint8_t {
    Aircraft,
    Registration,
    Percentage,
    Period,
    Type,
    Departure,
    Arrival,
    Level,
    FixedOrRepeating,
    FlightNumber,
    Destination,
};

// Whether `text` reads as the header's `field`, into the plan.
bool ReadHeaderField(Field field, std::string_view text, FlightPlan& plan)
{
    std::int32_t number = 0;
    switch (field) {
    case Field::Aircraft:
        plan.aircraft = text;
        return text.size() > 3 && Is(text.substr(0, 3), "AC#") && ReadNumber(text.substr(3), 9, number);
    case Field::Registration:
        plan.registration = text;
        return !text.empty();
    case Field::Percentage:
        return text.ends_with('%') && ReadNumber(text.substr(0, text.size() - 1), 3, plan.percentage)
            && plan.percentage <= 100;
    case Field::Period:
        return ReadPeriod(text, plan.period);
    default:
        plan.ifr = Is(text, "IFR");
        return plan.ifr || Is(text, "VFR");
    }
}

// Reads the fields of a line one after the other. Where the processor
// compares 16 bytes at once, the commas of each 64 bytes are found together
// and taken one by one from a bit mask: a plan's fields are a few bytes each.
// The same comparisons tell whether the line has blanks at all; a line
// without them has no field to trim.
class FieldCursor {
public:
    explicit FieldCursor(std::string_view line) : m_at(line.data()), m_end(line.data() + line.size()) { Start(); }

    // The next field, without the blanks around it.
    [[gnu::always_inline]] std::string_view Next()
    {
        const char* const comma = NextComma();
        const std::string_view field(m_at, static_cast<std::size_t>(comma - m_at));
        m_more = comma != m_end;
        m_at = m_more ? comma + 1 : m_end;
        ++m_count;
        return m_blanks ? Trimmed(field) : field;
    }
    bool More() const { return m_more; }
    std::size_t Count() const { return m_count; }

private:
    const char* m_at;
    const char* m_end;
    bool m_more = true;
    std::size_t m_count = 0;

#if defined(__SSE2__)
    static constexpr std::ptrdiff_t kBlock = 64;
    static constexpr std::ptrdiff_t kCompared = 16;

    void Start()
    {
        m_start = m_block = m_at;
        LoadBlock();
    }

    // The commas of the 16 bytes at `at`, as bits; notes a blank among them.
    std::uint64_t Commas(const char* at)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i blanks = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')));
        m_blanks = m_blanks || _mm_movemask_epi8(blanks) != 0;
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(','))));
    }

    // The commas of the block at m_block, as bits. Every byte of a field is
    // in a block loaded before its comma is taken, so its blanks are noted.
    void LoadBlock()
    {
        const std::ptrdiff_t size = std::min(kBlock, m_end - m_block);
        std::uint64_t commas = 0;
        std::ptrdiff_t at = 0;
        for (; at + kCompared <= size; at += kCompared)
            commas |= Commas(m_block + at) << at;
        if (const std::ptrdiff_t tail = size - at; tail > 0) {
            // The line's last bytes: the 16 that end it, of which those
            // before are bits shifted out.
            if (m_end - m_start >= kCompared) {
                commas |= Commas(m_end - kCompared) >> (kCompared - tail) << at;
            } else {
                for (; at < size; ++at) {
                    commas |= std::uint64_t{m_block[at] == ','} << at;
                    m_blanks = m_blanks || IsBlank(m_block[at]);
                }
            }
        }
        m_commas = commas;
    }

    // The first comma from m_at on, or m_end; each is asked for once, in order.
    [[gnu::always_inline]] const char* NextComma()
    {
        while (m_commas == 0) {
            m_block += kBlock;
            if (m_block >= m_end)
                return m_end;
            LoadBlock();
        }
        const char* const comma = m_block + __builtin_ctzll(m_commas);
        m_commas &= m_commas - 1;
        return comma;
    }

    const char* m_start = nullptr;  // the line's first byte
    const char* m_block = nullptr;
    std::uint64_t m_commas = 0;
    bool m_blanks = false;
#else
    void Start() {}

    [[gnu::always_inline]] const char* NextComma()
    {
        const char* comma = m_at;
        while (comma != m_end && *comma != ',')
            ++comma;
        return comma;
    }

    static constexpr bool m_blanks = true;
#endif
};

// A field as a reason quotes it: enough to find it in the line.
std::string Quoted(std::string_view field)
{
    constexpr std::size_t kShown = 24;
    return '"' + std::string(field.substr(0, kShown)) + (field.size() > kShown ? "...\"" : "\"");
}

// Why `text` does not read as `field`.
std::string Why(Field field, std::string_view text)
{
    switch (field) {
    case Field::Aircraft:
        return "the first field " + Quoted(text) + " is not AC# and a number";
    case Field::Registration:
        return "the registration is empty";
    case Field::Percentage:
        return "the display percentage " + Quoted(text) + " is not a number from 0 to 100 and %";
    case Field::Period:
        return "the repeat period " + Quoted(text) + " is not WEEK, 24HR, 12HR, 8HR, 6HR, 4HR, 3HR, 2HR or 1HR";
    case Field::Type:
        return "the flight type " + Quoted(text) + " is neither IFR nor VFR";
    case Field::Departure:
        return "the departure time " + Quoted(text) + " cannot be read";
    case Field::Arrival:
        return "the arrival time " + Quoted(text) + " cannot be read";
    case Field::Level:
        return "the flight level " + Quoted(text) + " is not a number";
    case Field::FixedOrRepeating:
        return Quoted(text) + " is neither F nor R";
    case Field::FlightNumber:
        return "the flight number is empty";
    case Field::Destination:
        return "the destination " + Quoted(text) + " is not an airport's code";
    }
    return {};
}

}  // namespace

std::string ReadFlightPlan(std::string_view line, FlightPlan& plan)
{
    plan.legs.clear();
    FieldCursor fields(line);
    for (const Field field : {Field::Aircraft, Field::Registration, Field::Percentage, Field::Period, Field::Type}) {
        if (!fields.More())
            return "it has " + std::to_string(fields.Count()) + " fields; a plan has "
                 + std::to_string(PLAN_HEADER_FIELDS) + " before its legs";
        const std::string_view text = fields.Next();
        if (!ReadHeaderField(field, text, plan))
            return Why(field, text);
    }
    if (!fields.More())
        return "it has no legs";
    const bool weekly = plan.period == SECONDS_PER_WEEK;
    // Each leg's fields in their order, with what makes each one good.
    while (fields.More()) {
        Leg& leg = plan.legs.emplace_back();
        const auto bad = [&](Field field, std::string_view text) {
            return "leg " + std::to_string(plan.legs.size()) + ": " + Why(field, text);
        };
        const auto partial = [&](std::size_t read) {
            return "leg " + std::to_string(plan.legs.size()) + " has " + std::to_string(read) + " of its "
                 + std::to_string(LEG_FIELDS) + " fields";
        };
        std::string_view text = fields.Next();
        if (!ReadTime(text, weekly, leg.departure))
            return bad(Field::Departure, text);
        if (!fields.More())
            return partial(1);
        text = fields.Next();
        leg.fixedArrival = text.starts_with('@');
        leg.touchAndGo = Is(text, "TNG");
        if (!leg.touchAndGo && !ReadTime(text.substr(leg.fixedArrival ? 1 : 0), weekly, leg.arrival))
            return bad(Field::Arrival, text);
        if (!fields.More())
            return partial(2);
        std::int32_t level = 0;
        if (text = fields.Next(); !ReadNumber(text, 5, level))
            return bad(Field::Level, text);
        if (!fields.More())
            return partial(3);
        if (text = fields.Next(); !Is(text, "F") && !Is(text, "R"))
            return bad(Field::FixedOrRepeating, text);
        if (!fields.More())
            return partial(4);
        if (leg.flightNumber = fields.Next(); leg.flightNumber.empty())
            return bad(Field::FlightNumber, leg.flightNumber);
        if (!fields.More())
            return partial(5);
        if (leg.destination = fields.Next(); !IsAirportCode(leg.destination))
            return bad(Field::Destination, leg.destination);
    }
    return {};
}

bool IsCommentOrBlankLine(std::string_view line)
{
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    return line.empty() || line.starts_with("//");
}
