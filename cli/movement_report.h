// An airport's movements per hour of the week, before and after a selection,
// as orvanta-reduce prints them, as CSV and as an SVG chart.
#pragma once

#include "movements.h"

#include <string>

struct MovementReport {
    std::string airport;   // upper-cased
    WeekMovements all{};   // of every plan read
    WeekMovements kept{};  // of the plans the selection keeps
    bool arrivalsTimed = false;  // every file's traffic set timed the arrivals without "@"
    std::string settings;        // the options, as typed
};

// "day 2 18:00"
std::string HourName(int hourOfWeek);
// A heading, a row for each hour, the busiest marked, and a total a day.
std::string MovementTable(const MovementReport& report);
// The header day,hour,departures,arrivals,departures_kept,arrivals_kept and
// 168 rows, in order.
std::string MovementCsv(const MovementReport& report);
// The week as bars an hour, before in grey and after in colour.
std::string MovementChart(const MovementReport& report);
