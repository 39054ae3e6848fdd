// Fuzzes the flight-plan reader and the plan options' selection against the
// tests' model, which reads the fields with regular expressions.
#include "plan_line_rule.h"
#include "reference_plans.h"
#include "require.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

// The engine's rule must keep exactly the lines the model keeps, and report a line as no flight
// plan exactly when the model marks it so.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    ModelSettings model;
    model.maxPercentage = provider.ConsumeIntegralInRange(0, 100);
    model.type = provider.PickValueInArray({"#", "IFR", "VFR"});
    for (int i = provider.ConsumeIntegralInRange(0, 2); i > 0; --i)
        model.at.push_back(provider.PickValueInArray({"EDDF", "ED*", "LOWW", "K*", "EGLL"}));
    for (int i = provider.ConsumeIntegralInRange(0, 2); i > 0; --i)
        model.thin.emplace_back(provider.PickValueInArray({"EDDF", "ED*", "LOWW"}), provider.ConsumeIntegralInRange(0, 100));
    // The line takes every byte left, so the settings above are drawn from the input's first
    // bytes.
    const std::string line = provider.ConsumeRemainingBytesAsString();
    // The model's regular expressions recurse on long fields.
    if (line.size() > 600)
        return 0;

    PlanSelection selection;
    selection.maxPercentage = model.maxPercentage;
    selection.flightType = model.type;
    for (const std::string& code : model.at)
        Require(ReadAirportPattern(code, selection.at.emplace_back()).empty());
    for (const auto& [code, percentage] : model.thin) {
        Require(ReadAirportPattern(code, selection.thin.emplace_back().airport).empty());
        selection.thin.back().percentage = percentage;
    }

    bool notPlan = false;
    const bool keep = ModelKeeps(line, model, notPlan);
    bool reported = false;
    // The callback only ever sets `reported`, so one finding starting "not a flight plan" among
    // any others is enough.
    const PlanLineRule rule(&selection, PlanChecks::All, nullptr, 0, [&](const PlanFinding& finding) {
        reported = reported || finding.text.starts_with("not a flight plan");
    });
    Require(rule.Keeps(line, 1) == keep);
    Require(reported == notPlan);

    FlightPlan plan;
    // An empty reason means the line read as a plan: then it has at least one leg, each departing
    // within the week and bound for a code of three or more characters.
    if (ReadFlightPlan(line, plan).empty()) {
        Require(!plan.legs.empty() && plan.percentage >= 0 && plan.percentage <= 100 && plan.period > 0);
        for (const Leg& leg : plan.legs)
            Require(leg.departure >= 0 && leg.departure < SECONDS_PER_WEEK && leg.destination.size() >= 3);
    }
    return 0;
}
