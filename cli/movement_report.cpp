#include "movement_report.h"

#include "utf8.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Format(const char* format, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string ArrivalsNote(const MovementReport& report)
{
    return report.arrivalsTimed ? "arrivals without @ timed by distance and cruise speed"
                                : "arrivals without @ as written";
}

// Text in an SVG document: XML's five characters escaped, and what is no
// UTF-8 or a control character (a file's name may hold either) as "?".
std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Sequence sequence = DecodeUtf8At(text, at, Surrogates::Refused);
        if (sequence.length == 0 || sequence.point < 0x20 || sequence.point == 0x7F) {
            escaped += '?';
            at += sequence.length == 0 ? 1 : sequence.length;
            continue;
        }
        if (sequence.length > 1) {
            escaped.append(text.substr(at, sequence.length));
            at += sequence.length;
            continue;
        }
        const char c = text[at++];
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace

std::string HourName(int hourOfWeek)
{
    return Format("day %d %02d:00", hourOfWeek / 24, hourOfWeek % 24);
}

std::string MovementTable(const MovementReport& report)
{
    const int busiest = BusiestHour(report.all);
    const int busiestKept = BusiestHour(report.kept);
    std::string table = report.airport + ": departures and arrivals per hour (UTC, days as the files number them; "
                      + ArrivalsNote(report) + ")\n";
    table += "day hour    dep   arr   dep kept  arr kept\n";
    WeekMovements::value_type dayAll;
    WeekMovements::value_type dayKept;
    for (int hour = 0; hour < HOURS_PER_WEEK; ++hour) {
        const HourMovements& all = report.all[static_cast<std::size_t>(hour)];
        const HourMovements& kept = report.kept[static_cast<std::size_t>(hour)];
        std::string mark;
        if (hour == busiest && all.Total() > 0)
            mark = "  <- busiest";
        if (hour == busiestKept && kept.Total() > 0)
            mark += mark.empty() ? "  <- busiest kept" : ", and kept";
        table += Format("%3d %02d:00 %5u %5u %10u %9u", hour / 24, hour % 24, all.departures, all.arrivals,
                        kept.departures, kept.arrivals)
               + mark + "\n";
        dayAll.departures += all.departures;
        dayAll.arrivals += all.arrivals;
        dayKept.departures += kept.departures;
        dayKept.arrivals += kept.arrivals;
        if (hour % 24 == 23) {
            table += Format("%3d total %5u %5u %10u %9u\n", hour / 24, dayAll.departures, dayAll.arrivals,
                            dayKept.departures, dayKept.arrivals);
            dayAll = {};
            dayKept = {};
        }
    }
    return table;
}

std::string MovementCsv(const MovementReport& report)
{
    std::string csv = "day,hour,departures,arrivals,departures_kept,arrivals_kept\n";
    for (int hour = 0; hour < HOURS_PER_WEEK; ++hour) {
        const HourMovements& all = report.all[static_cast<std::size_t>(hour)];
        const HourMovements& kept = report.kept[static_cast<std::size_t>(hour)];
        csv += Format("%d,%d,%u,%u,%u,%u\n", hour / 24, hour % 24, all.departures, all.arrivals, kept.departures,
                      kept.arrivals);
    }
    return csv;
}

std::string MovementChart(const MovementReport& report)
{
    // The week, not an average day: weekly plans differ from day to day, and
    // the busiest hour, which frame rates suffer from, is one of the week.
    constexpr int kBar = 6;
    constexpr int kLeft = 50;
    constexpr int kTop = 70;
    constexpr int kPlot = 300;
    constexpr int kWidth = kLeft + HOURS_PER_WEEK * kBar + 20;
    constexpr int kHeight = kTop + kPlot + 50;
    const int busiest = BusiestHour(report.all);
    const int busiestKept = BusiestHour(report.kept);
    const std::uint32_t most = std::max(1u, report.all[static_cast<std::size_t>(busiest)].Total());
    const auto height = [&](std::uint32_t movements) { return static_cast<int>(movements * kPlot / most); };

    std::string svg = Format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
                             "font-family=\"sans-serif\" font-size=\"12\">\n",
                             kWidth, kHeight, kWidth, kHeight);
    svg += "<title>" + Escaped(report.airport + ": movements per hour") + "</title>\n";
    svg += Format("<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", kWidth, kHeight);
    svg += "<text x=\"10\" y=\"22\" font-size=\"16\" font-weight=\"bold\">"
         + Escaped(report.airport + ": departures and arrivals per hour (UTC), before in grey, after in blue")
         + "</text>\n";
    svg += "<text x=\"10\" y=\"42\">"
         + Escaped("busiest hour " + HourName(busiest) + ": "
                   + std::to_string(report.all[static_cast<std::size_t>(busiest)].Total()) + " movements before; kept, "
                   + HourName(busiestKept) + ": "
                   + std::to_string(report.kept[static_cast<std::size_t>(busiestKept)].Total()) + "; " + ArrivalsNote(report))
         + "</text>\n";
    svg += "<text x=\"10\" y=\"60\">" + Escaped("settings: " + report.settings) + "</text>\n";
    for (int hour = 0; hour < HOURS_PER_WEEK; ++hour) {
        const int x = kLeft + hour * kBar;
        const int all = height(report.all[static_cast<std::size_t>(hour)].Total());
        const int kept = height(report.kept[static_cast<std::size_t>(hour)].Total());
        svg += Format("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#b0b0b0\"/>", x, kTop + kPlot - all, kBar - 1,
                      all);
        svg += Format("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#1f6fd0\"/>\n", x, kTop + kPlot - kept,
                      kBar - 1, kept);
    }
    for (int day = 0; day <= 7; ++day) {
        const int x = kLeft + day * 24 * kBar;
        svg += Format("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"#404040\"/>", x, kTop, x, kTop + kPlot + 5);
        if (day < 7)
            svg += Format("<text x=\"%d\" y=\"%d\">day %d</text>", x + 4, kTop + kPlot + 20, day);
        svg += "\n";
    }
    svg += Format("<text x=\"5\" y=\"%d\">%u</text>\n", kTop + 10, most);
    svg += Format("<text x=\"5\" y=\"%d\">0</text>\n", kTop + kPlot);
    svg += Format("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"#404040\"/>\n", kLeft, kTop + kPlot, kWidth - 20,
                  kTop + kPlot);
    return svg + "</svg>\n";
}
