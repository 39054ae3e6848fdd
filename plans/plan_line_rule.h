// The line rule of the options that read lines as flight plans: comment and
// blank lines stay, a line that is no plan stays and is reported, and a plan
// is kept when the selection takes it. A check reports what else would make
// the traffic compiler fail or the traffic look wrong.
#pragma once

#include "flight_plan.h"
#include "line_rule.h"
#include "plan_selection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Something a reader of plans found on a line.
struct PlanFinding {
    std::uint64_t line = 0;
    std::string text;
};

// Where each registration was first seen among all files of a command, which
// the simulator loads together. It holds every plan's registration: about 60
// bytes each besides the text.
class RegistrationIndex {
public:
    // Numbers a file the plans of which come next.
    std::size_t AddFile(std::string name);
    const std::string& FileName(std::size_t file) const { return m_files[file]; }
    // Remembers the registration on `line` of file number `file`; tells where
    // it was first seen when that was elsewhere.
    struct Place {
        std::size_t file = 0;
        std::uint64_t line = 0;
    };
    bool SeenBefore(std::string_view registration, Place here, Place& first);

private:
    std::vector<std::string> m_files;
    std::map<std::string, Place, std::less<>> m_first;
};

// What a rule reports besides lines that are no plans.
enum class PlanChecks {
    NotPlansOnly,
    All,  // also too many legs, times that run backwards, and repeated registrations
};

// The first place the checks look for their faults in a plan, in the words of
// a finding, or nothing: legs beyond MAX_LEGS, and times that go round the
// plan's period more than once.
std::vector<std::string> CheckPlan(const FlightPlan& plan);

class PlanLineRule final : public LineRule {
public:
    using Report = std::function<void(const PlanFinding&)>;
    // `selection` null: every line is kept (a check only reads). The index,
    // where given, is told the registrations of the file numbered `file`.
    PlanLineRule(const PlanSelection* selection, PlanChecks checks, RegistrationIndex* registrations, std::size_t file,
                 Report report);
    bool Keeps(std::string_view text, std::uint64_t number) const override;
    // Told of every plan read, and whether it was kept.
    using Observer = std::function<void(const FlightPlan&, bool kept)>;
    void Observe(Observer observer) { m_observer = std::move(observer); }

private:
    const PlanSelection* m_selection;
    PlanChecks m_checks;
    RegistrationIndex* m_registrations;
    std::size_t m_file;
    Report m_report;
    Observer m_observer;
    // Read into again for every line, so that its legs' storage is kept.
    mutable FlightPlan m_plan;
};
