#include "plan_line_rule.h"

#include "utf8.h"

namespace {

// Where a time falls in its period: an hourly plan's times are read within
// the hour they repeat in.
PlanSeconds InPeriod(PlanSeconds time, PlanSeconds period)
{
    return time % period;
}

// How long it is from `from` to the next time `to` comes round.
PlanSeconds Forward(PlanSeconds from, PlanSeconds to, PlanSeconds period)
{
    return (to - from + period) % period;
}

}  // namespace

std::size_t RegistrationIndex::AddFile(std::string name)
{
    m_files.push_back(std::move(name));
    return m_files.size() - 1;
}

bool RegistrationIndex::SeenBefore(std::string_view registration, Place here, Place& first)
{
    const auto [at, inserted] = m_first.try_emplace(AsciiUpperCased(registration), here);
    first = at->second;
    return !inserted;
}

std::vector<std::string> CheckPlan(const FlightPlan& plan)
{
    std::vector<std::string> found;
    if (plan.legs.size() > MAX_LEGS)
        found.push_back("it has " + std::to_string(plan.legs.size()) + " legs; the traffic compilers take at most "
                        + std::to_string(MAX_LEGS));
    // An aircraft flies its legs one after the other, and the plan starts
    // again after its period: departures and arrivals in their order may go
    // round the period once, from any start, but not more.
    const PlanSeconds period = plan.period;
    PlanSeconds at = InPeriod(plan.legs.front().departure, period);
    PlanSeconds elapsed = 0;
    for (std::size_t i = 0; i < plan.legs.size(); ++i) {
        const Leg& leg = plan.legs[i];
        for (const bool arrival : {false, true}) {
            if (arrival && leg.touchAndGo)
                continue;
            const PlanSeconds time = InPeriod(arrival ? leg.arrival : leg.departure, period);
            elapsed += Forward(at, time, period);
            at = time;
            if (elapsed > period) {
                found.push_back("leg " + std::to_string(i + 1) + ": its " + (arrival ? "arrival" : "departure")
                                + " time runs backwards: the legs before it already take the plan's whole period");
                return found;
            }
        }
    }
    return found;
}

PlanLineRule::PlanLineRule(const PlanSelection* selection, PlanChecks checks, RegistrationIndex* registrations,
                           std::size_t file, Report report)
    : m_selection(selection), m_checks(checks), m_registrations(registrations), m_file(file), m_report(std::move(report))
{
}

bool PlanLineRule::Keeps(std::string_view text, std::uint64_t number) const
{
    if (IsCommentOrBlankLine(text))
        return true;
    if (const std::string why = ReadFlightPlan(text, m_plan); !why.empty()) {
        // Whatever it is, it is the user's, and stays where it was.
        m_report({number, "not a flight plan, kept as it is: " + why});
        return true;
    }
    if (m_checks == PlanChecks::All) {
        for (std::string& found : CheckPlan(m_plan))
            m_report({number, std::move(found)});
        RegistrationIndex::Place first;
        if (m_registrations && m_registrations->SeenBefore(m_plan.registration, {m_file, number}, first))
            m_report({number, "the registration " + std::string(m_plan.registration) + " is also that of the plan on line "
                                  + std::to_string(first.line)
                                  + (first.file == m_file ? std::string() : " of " + m_registrations->FileName(first.file))});
    }
    const bool kept = !m_selection || SelectPlan(m_plan, *m_selection);
    if (m_observer)
        m_observer(m_plan, kept);
    return kept;
}
