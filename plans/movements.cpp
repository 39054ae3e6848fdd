#include "movements.h"

#include <algorithm>

int BusiestHour(const WeekMovements& week)
{
    return static_cast<int>(std::max_element(week.begin(), week.end(), [](const HourMovements& a, const HourMovements& b) {
                                return a.Total() < b.Total();
                            })
                            - week.begin());
}

std::optional<int> PercentageForPeak(const std::vector<PeakMovement>& movements, std::uint32_t peak)
{
    // Plans are added from the lowest percentage up; the busiest hour only
    // grows, so the answer is the last percentage before it passes the peak.
    std::array<std::vector<std::uint8_t>, 101> hoursAt;
    for (const PeakMovement& movement : movements)
        hoursAt[movement.percentage].push_back(movement.hour);
    std::array<std::uint32_t, HOURS_PER_WEEK> counts{};
    std::uint32_t busiest = 0;
    std::optional<int> chosen;
    for (int percentage = 0; percentage <= 100; ++percentage) {
        for (const std::uint8_t hour : hoursAt[static_cast<std::size_t>(percentage)])
            busiest = std::max(busiest, ++counts[hour]);
        if (busiest > peak)
            return chosen;
        chosen = percentage;
    }
    return chosen;
}
