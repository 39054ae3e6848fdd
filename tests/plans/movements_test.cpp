// An airport's movements per hour: each odd case with what it counts, a
// run over generated files against a model that walks the week minute by
// minute, and the percentage a peak chooses.
#include "../engine/reference_reduce.h"
#include "../engine/scratch_directory.h"
#include "movements.h"
#include "plan_line_rule.h"
#include "reduce_run.h"
#include "reference_plans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

namespace {

// The movements of one plan line, as "D" or "A" and the hour of the week,
// at every airport. Asked for one airport at a time, ForEachMovement must
// give the same movements there, for every case that uses this.
std::vector<std::string> MovementsOf(const std::string& line, const TrafficSet* set = nullptr)
{
    FlightPlan plan;
    EXPECT_EQ(ReadFlightPlan(line, plan), "") << line;
    const auto movementsAt = [&](auto counted) {
        std::vector<std::string> movements;
        ForEachMovement(plan, set, counted, [&](std::string_view airport, int hour, bool departure) {
            movements.push_back(
                std::string(departure ? "D " : "A ").append(airport).append(" ").append(std::to_string(hour)));
        });
        std::sort(movements.begin(), movements.end());
        return movements;
    };
    const std::vector<std::string> movements = movementsAt([](std::string_view) { return true; });
    for (const Leg& leg : plan.legs) {
        std::vector<std::string> there;
        std::copy_if(movements.begin(), movements.end(), std::back_inserter(there),
                     [&](const std::string& movement) { return movement.substr(2, leg.destination.size() + 1)
                                                               == std::string(leg.destination) + " "; });
        EXPECT_EQ(movementsAt([&](std::string_view airport) { return airport == leg.destination; }), there)
            << line << "\n at " << leg.destination;
    }
    return movements;
}

TEST(ForEachMovement, CountsEachOddCaseAsTheGuideSays)
{
    struct Case {
        const char* line;
        std::vector<std::string> movements;
    };
    const Case cases[] = {
        // Leg 1 departs from the last leg's destination.
        {"AC#1,R,5%,WEEK,IFR,1/06:00,@1/07:30,350,F,1,EDDF,1/09:00,1/10:00,350,F,2,LOWW",
            {"A EDDF 31", "A LOWW 34", "D EDDF 33", "D LOWW 30"}},
        // Across midnight, and across the week's end.
        {"AC#1,R,5%,WEEK,IFR,2/23:30,@3/00:30,350,F,1,EDDF,6/23:00,@0/01:00,350,F,2,LOWW",
            {"A EDDF 72", "A LOWW 1", "D EDDF 167", "D LOWW 71"}},
        // An arrival written before its departure comes the next time round:
        // 3/01:00 after 3/22:00 is next week's.
        {"AC#1,R,5%,WEEK,IFR,3/22:00,@3/01:00,350,F,1,EDDF", {"A EDDF 73", "D EDDF 94"}},
        // Daily: every day; an arrival before the departure is the next day's.
        {"AC#1,R,5%,24Hr,IFR,22:00,@01:00,350,F,1,EDDF",
            {"A EDDF 1", "A EDDF 121", "A EDDF 145", "A EDDF 25", "A EDDF 49", "A EDDF 73", "A EDDF 97", "D EDDF 118",
                "D EDDF 142", "D EDDF 166", "D EDDF 22", "D EDDF 46", "D EDDF 70", "D EDDF 94"}},
        // Touch and go: a departure and an arrival in its departure hour.
        {"AC#1,R,5%,WEEK,VFR,0/10:10,TNG,15,F,1,EDDF", {"A EDDF 10", "D EDDF 10"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovementsOf(c.line), c.movements) << c.line;

    // Every 12 hours: 14 times a week.
    EXPECT_EQ(MovementsOf("AC#1,R,5%,12HR,VFR,01:10,01:50,15,F,1,EDDF").size(), 28u);
    EXPECT_EQ(MovementsOf("AC#1,R,5%,1HR,VFR,00:10,00:50,15,F,1,EDDF").size(), 2u * HOURS_PER_WEEK);
}

TEST(ForEachMovement, TimesArrivalsWithoutAtByDistanceAndCruiseSpeed)
{
    TrafficSet set;
    ReadAirportLine("EDDF,N50* 2.0',E8* 34.0',364", set);
    ReadAirportLine("EGLL,N51* 28.0',W0* 27.0',83", set);
    ReadAircraftLine("AC#7,200,\"Dash 8\"", set);
    ReadAircraftLine("not an aircraft", set);
    ASSERT_EQ(set.airports.size(), 2u);
    ASSERT_EQ(set.cruiseKnots.size(), 1u);
    // About 355 nm at 200 knots: 1 h 46 min, whatever the written placeholder.
    const std::string line = "AC#7,R,5%,WEEK,IFR,1/10:30,1/00:00,200,F,1,EGLL,1/14:00,@1/16:59,200,F,2,EDDF";
    EXPECT_EQ(MovementsOf(line, &set), (std::vector<std::string> {"A EDDF 40", "A EGLL 36", "D EDDF 34", "D EGLL 38"}));
    // A speed no aircraft has times nothing; the slowest one lands days
    // later, still within the week.
    ReadAircraftLine("AC#9,4294967295,\"slip\"", set);
    EXPECT_EQ(set.cruiseKnots.count("AC#9"), 0u);
    ReadAircraftLine("AC#9,1,\"balloon\"", set);
    for (const std::string& movement :
         MovementsOf("AC#9,R,5%,WEEK,IFR,6/23:00,6/23:30,200,F,1,EGLL,1/14:00,@1/16:59,200,F,2,EDDF", &set)) {
        const int hour = std::stoi(movement.substr(movement.rfind(' ') + 1));
        EXPECT_TRUE(hour >= 0 && hour < HOURS_PER_WEEK) << movement;
    }
    // An aircraft the set does not know: as written.
    EXPECT_EQ(MovementsOf("AC#8,R,5%,WEEK,IFR,1/10:30,1/20:00,200,F,1,EGLL,1/21:00,@1/22:00,200,F,2,EDDF", &set),
        (std::vector<std::string> {"A EDDF 46", "A EGLL 44", "D EDDF 34", "D EGLL 45"}));
}

TEST(TrafficSet, IsFoundBesideItsFlightPlansWhateverTheLetterCase)
{
    ScratchDirectory dir;
    const std::string plans = dir.Write("FlightPlans_Summer.txt", "");
    EXPECT_FALSE(LoadTrafficSetBeside(plans));
    dir.Write("airports_SUMMER.TXT", "EDDF,N50* 2.0',E8* 34.0',364\r\nEGLL,51.4667,-0.45,83\r\n");
    EXPECT_FALSE(LoadTrafficSetBeside(plans));
    dir.Write("AIRCRAFT_summer.txt", "AC#7,200,\"Dash 8\"\r\n");
    const std::optional<TrafficSet> set = LoadTrafficSetBeside(plans);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->airports.size(), 2u);
    EXPECT_NEAR(set->airports.at("EGLL").longitude, -0.45, 1e-9);
    EXPECT_NEAR(set->airports.at("EDDF").latitude, 50 + 2.0 / 60, 1e-9);
    EXPECT_FALSE(LoadTrafficSetBeside(dir.Write("plans.txt", "")));
}

// The model: every minute of the week, which legs of a plan depart or
// arrive then, from the fields' texts.
WeekMovements ModelMovements(const std::vector<std::string>& lines, const std::string& airport)
{
    WeekMovements week {};
    for (const std::string& line : lines) {
        int percentage = 0;
        std::string type;
        std::vector<std::string> airports;
        if (line.find_first_not_of(" \t") == std::string::npos || line.find_first_not_of(" \t") == line.find("//")
            || !ModelPlan(line, percentage, type, airports))
            continue;
        const std::vector<std::string> f = Fields(line);
        const bool weekly = Full(f[3], "WEEK");
        const int period = weekly ? 7 * 24 * 60 : f[3].size() == 4 && f[3].starts_with("24") ? 24 * 60 : 12 * 60;
        const auto minutes = [&](std::string text) {
            int day = 0, hour = 0, minute = 0;
            if (text.starts_with("@"))
                text.erase(0, 1);
            if (weekly)
                std::sscanf(text.c_str(), "%d/%d:%d", &day, &hour, &minute);
            else
                std::sscanf(text.c_str(), "%d:%d", &hour, &minute);
            return ((day * 24 + hour) * 60 + minute) % period;
        };
        const std::size_t legs = (f.size() - 5) / 6;
        for (std::size_t leg = 0; leg < legs; ++leg) {
            const std::string& departure = f[5 + leg * 6];
            const std::string& arrival = f[6 + leg * 6];
            const std::string& origin = airports[(leg + legs - 1) % legs];
            const std::string& destination = airports[leg];
            for (int start = 0; start < 7 * 24 * 60; start += period) {
                const int leaves = start + minutes(departure);
                int lands = leaves;
                if (!Full(arrival, "TNG")) {
                    while ((lands - start) % period != minutes(arrival))
                        ++lands;
                }
                if (origin == airport)
                    ++week[static_cast<std::size_t>(leaves / 60 % HOURS_PER_WEEK)].departures;
                if (destination == airport)
                    ++week[static_cast<std::size_t>(lands / 60 % HOURS_PER_WEEK)].arrivals;
            }
        }
    }
    return week;
}

TEST(ForEachMovement, CountsWhatTheModelCountsOverGeneratedFiles)
{
    static const char* const kAirports[] = {"EDDF", "LOWW", "EGLL"};
    std::mt19937 random(5);
    ScratchDirectory dir;
    for (int round = 0; round < 2; ++round) {
        std::string text;
        for (int n = 0; n < 150; ++n) {
            const int kind = static_cast<int>(random() % 3);  // weekly, daily, every 12 hours
            const auto time = [&] {
                char field[16];
                const unsigned hours = kind == 2 ? 12 : 24;
                if (kind == 0)
                    std::snprintf(field, sizeof field, "%u/%02u:%02u", static_cast<unsigned>(random() % 7),
                        static_cast<unsigned>(random() % hours), static_cast<unsigned>(random() % 60));
                else
                    std::snprintf(field, sizeof field, "%02u:%02u", static_cast<unsigned>(random() % hours),
                        static_cast<unsigned>(random() % 60));
                return std::string(field);
            };
            std::string line = std::string("AC#1,R,") + std::to_string(random() % 101) + "%,"
                + (kind == 0        ? "WEEK"
                        : kind == 1 ? "24Hr"
                                    : "12HR")
                + ",IFR";
            for (auto legs = 1 + random() % 3; legs > 0; --legs) {
                const unsigned arrival = static_cast<unsigned>(random() % 3);
                line.append(",").append(time()).append(",");
                line.append(arrival == 0 ? "TNG" : std::string(arrival == 1 ? "@" : "").append(time()));
                line.append(",350,F,1,").append(kAirports[random() % 3]);
            }
            if (random() % 10 == 0)
                line = line.substr(0, line.rfind(','));  // broken: reported, not counted
            text += line + "\r\n";
        }
        const std::string path = dir.Write("plans.txt", text);
        WeekMovements counted {};
        std::uint64_t broken = 0;
        PlanLineRule rule(nullptr, PlanChecks::NotPlansOnly, nullptr, 0, [&](const PlanFinding&) { ++broken; });
        rule.Observe([&](const FlightPlan& plan, bool) {
            const auto eddf = [](std::string_view airport) { return airport == "EDDF"; };
            ForEachMovement(plan, nullptr, eddf, [&](std::string_view, int hour, bool departure) {
                ++(departure ? counted[static_cast<std::size_t>(hour)].departures
                             : counted[static_cast<std::size_t>(hour)].arrivals);
            });
        });
        ASSERT_TRUE(ReduceFile(path, "", rule, DroppedLines::Left, nullptr, RunMode::DryRun).Succeeded());
        const WeekMovements expected = ModelMovements(ReferenceLines(text), "EDDF");
        for (int hour = 0; hour < HOURS_PER_WEEK; ++hour) {
            EXPECT_EQ(
                counted[static_cast<std::size_t>(hour)].departures, expected[static_cast<std::size_t>(hour)].departures)
                << "round " << round << ", hour " << hour;
            EXPECT_EQ(
                counted[static_cast<std::size_t>(hour)].arrivals, expected[static_cast<std::size_t>(hour)].arrivals)
                << "round " << round << ", hour " << hour;
        }
        EXPECT_GT(broken, 0u);
    }
}

TEST(PercentageForPeak, ChoosesTheHighestPercentageThatMeetsThePeak)
{
    // Hour 5: movements of plans at 10, 20, 20 and 50 %; hour 9: three at 30 %.
    const std::vector<PeakMovement> movements = {{10, 5}, {20, 5}, {20, 5}, {50, 5}, {30, 9}, {30, 9}, {30, 9}, {0, 1}};
    const struct {
        std::uint32_t peak;
        std::optional<int> percentage;
    } cases[] = {
        {4, 100},                    // the whole week has at most 4 an hour
        {3, 49},                     // 50 % would give hour 5 a fourth
        {2, 19},                     // 20 % gives hour 5 three, 30 % hour 9 three
        {1, 19}, {0, std::nullopt},  // the plan at 0 % moves at hour 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentageForPeak(movements, c.peak), c.percentage) << "peak " << c.peak;
    EXPECT_EQ(PercentageForPeak({}, 0), 100);
}

}  // namespace
