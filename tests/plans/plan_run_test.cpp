// The plan options' runs against a model written from the guide's
// description, on generated files with traps: registrations and flight
// numbers that look like codes, indented comments, plans switched off with
// "//", broken lines.
#include "../engine/reference_reduce.h"
#include "../engine/scratch_directory.h"
#include "plan_line_rule.h"
#include "reference_plans.h"
#include "reduce_run.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// Turns model settings into the PlanSelection the rule runs with, so the run and the model read
// the same settings; each "at" code and each thin code goes through ReadAirportPattern into a
// freshly appended entry.
PlanSelection SelectionOf(const ModelSettings& settings)
{
    PlanSelection selection;
    selection.maxPercentage = settings.maxPercentage;
    selection.flightType = settings.type;
    for (const std::string& code : settings.at)
        ReadAirportPattern(code, selection.at.emplace_back());
    for (const auto& [code, percent] : settings.thin) {
        // emplace_back makes the thin entry and ReadAirportPattern fills its airport; back() then
        // names that same entry, so its percentage is set after the pattern is read.
        ReadAirportPattern(code, selection.thin.emplace_back().airport);
        selection.thin.back().percentage = percent;
    }
    return selection;
}

// A file of plans and traps, with CR LF or LF line ends.
std::string GeneratedFile(std::mt19937& random)
{
    // Besides plain codes the list holds a lower-case one and a three-letter one, so patterns meet
    // codes they must not or need not match.
    static const char* const kAirports[] = {"EDDF", "eddm", "EDDH", "LOWW", "LOWI", "EGLL", "KJFK", "EDD", "LSZH"};
    const auto pick = [&](auto& list) { return list[random() % std::size(list)]; };
    const auto number = [&](unsigned below) { return std::to_string(random() % below); };
    std::string file;
    for (int n = 0; n < 300; ++n) {
        // Two plans in three are weekly; the rest are daily or every 12 hours, evenly. Only weekly
        // times get a "d/" day, minutes run 10 to 59, and half the times carry ":00" seconds.
        const bool weekly = random() % 3 != 0;
        const auto time = [&] {
            return (weekly ? number(7) + "/" : "") + number(24) + ":" + std::to_string(10 + random() % 50)
                + (random() % 2 ? ":00" : "");
        };
        // One registration in five is "D-EDDF", which reads like an airport code; the percentage
        // is 0 to 100 and the type is IFR or lower-case "vfr".
        std::string line = std::string("AC#").append(number(90)) + ","
            + (random() % 5 ? std::string("D-A").append(number(900)) : "D-EDDF") + "," + number(101) + "%,"
            + (weekly              ? "WEEK"
                    : random() % 2 ? "24Hr"
                                   : "12HR")
            + "," + (random() % 3 ? "IFR" : "vfr");
        // One to three legs. Three arrivals in four are "@" times, the rest touch and go, and one
        // flight number in six is "EDDF", another code look-alike.
        for (auto legs = 1 + random() % 3; legs > 0; --legs)
            line += std::string(",").append(time()) + "," + (random() % 4 ? std::string("@").append(time()) : "TNG")
                + ",350," + (random() % 2 ? "F" : "R") + "," + (random() % 6 ? number(9999) : "EDDF") + ","
                + pick(kAirports);
        // Cases 0 to 5 each spoil about one line in twelve; the other six values leave the plan as
        // generated.
        switch (random() % 12) {
        case 0:
            line = "  //" + line;  // switched off by hand
            break;
        case 1:
            line = line.substr(0, line.rfind(','));  // a field short
            break;
        case 2:
            line.replace(line.find('%'), 1, "");  // no percent sign
            break;
        case 3:
            line += random() % 2 ? "," : " ";  // a trailing comma, or a blank
            break;
        case 4:
            line = random() % 2 ? "" : "   ";
            break;
        case 5:
            line = "// EDDF is busy; " + line;
            break;
        default:
            break;
        }
        // Mixed line ends: CR LF three times in four, otherwise bare LF.
        file += line + (random() % 4 ? "\r\n" : "\n");
    }
    return file;
}

class PlanRun : public testing::Test {
protected:
    ScratchDirectory m_dir;
};

// For every round, settings and way of dropping, the expected text comes line by line from
// ModelKeeps and is compared with the real run, its counts and its reports.
TEST_F(PlanRun, KeepsWhatTheModelKeepsAndReportsEveryLineThatIsNoPlan)
{
    // The first entry is the default settings; the others mix percentage limits, types, airport
    // patterns and thinning.
    const ModelSettings settings[] = {
        {},
        {30, "#", {}, {{"EDDF", 30}}},
        {50, "#", {}, {{"EDDF", 30}, {"EG*", 10}}},
        {100, "IFR", {"EDDF"}, {}},
        {100, "#", {"ED*", "LOWW"}, {}},
        {70, "VFR", {"LO*"}, {{"LOWI", 20}}},
    };
    // A fixed seed makes both rounds the same files on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 2; ++round) {
        const std::string input = GeneratedFile(random);
        const std::string path = m_dir.Write("plans.txt", input);
        // Line numbers in the reports are 1-based indexes into these lines, hence the i + 1 below.
        const std::vector<std::string> lines = ReferenceLines(input);
        for (const ModelSettings& model : settings) {
            for (const DroppedLines dropped : {DroppedLines::Left, DroppedLines::CommentedOut}) {
                std::string expected;
                std::set<std::uint64_t> notPlans;
                std::uint64_t kept = 0;
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    bool notPlan = false;
                    const bool keeps = ModelKeeps(lines[i], model, notPlan);
                    if (notPlan)
                        notPlans.insert(i + 1);
                    kept += keeps ? 1 : 0;
                    // Kept lines go out unchanged, dropped ones only with "//" in front, and every
                    // expected line ends in CR LF even where the input used a bare LF.
                    if (keeps || dropped == DroppedLines::CommentedOut)
                        expected += (keeps ? "" : "//") + lines[i] + "\r\n";
                }
                const PlanSelection selection = SelectionOf(model);
                std::set<std::uint64_t> reported;
                const PlanLineRule rule(&selection, PlanChecks::NotPlansOnly, nullptr, 0,
                    [&](const PlanFinding& finding) { reported.insert(finding.line); });
                const std::string output = m_dir.PathOf("result.txt");
                const ReduceResult result = ReduceFile(path, output, rule, dropped);
                const std::string name = "round " + std::to_string(round) + ", settings "
                    + std::to_string(&model - settings)
                    + (dropped == DroppedLines::CommentedOut ? ", commented out" : "");
                ASSERT_TRUE(result.Succeeded()) << name;
                EXPECT_EQ(ScratchDirectory::Read(output), expected) << name;
                EXPECT_EQ(result.linesKept, kept) << name;
                // Commented-out lines are counted only in that mode: every line not kept,
                // including blanks and broken ones.
                EXPECT_EQ(result.linesCommentedOut, dropped == DroppedLines::CommentedOut ? lines.size() - kept : 0)
                    << name;
                EXPECT_EQ(reported, notPlans) << name;
            }
        }
    }
}

// The input starts with a UTF-8 byte order mark. Taking the added "//" off each changed line must
// give the input back, and the number of lines mended must equal linesCommentedOut.
TEST_F(PlanRun, CommentedOutResultGivesTheInputBackWithoutTheAddedMarks)
{
    std::mt19937 random(11);
    const std::string input = "\xEF\xBB\xBF" + GeneratedFile(random);
    const std::string path = m_dir.Write("plans.txt", input);
    const PlanSelection selection = SelectionOf({10, "IFR", {"ED*"}, {}});
    const PlanLineRule rule(&selection, PlanChecks::NotPlansOnly, nullptr, 0, [](const PlanFinding&) {});
    const std::string output = m_dir.PathOf("result.txt");
    const ReduceResult result = ReduceFile(path, output, rule, DroppedLines::CommentedOut);
    ASSERT_TRUE(result.Succeeded());
    ASSERT_GT(result.linesCommentedOut, 0u);
    const std::vector<std::string> in = ReferenceLines(input);
    const std::vector<std::string> out = ReferenceLines(ScratchDirectory::Read(output));
    ASSERT_EQ(out.size(), in.size());
    std::uint64_t restored = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        // The mark stays first: "//" goes after it.
        const std::size_t mark = i == 0 ? 3 : 0;
        std::string line = out[i];
        // A kept line equals its input and is left alone, even if it already began with "//".
        if (line != in[i] && line.compare(mark, 2, "//") == 0) {
            line.erase(mark, 2);
            ++restored;
        }
        EXPECT_EQ(line, in[i]) << "line " << i + 1;
    }
    EXPECT_EQ(restored, result.linesCommentedOut);
}

TEST_F(PlanRun, CheckFindsEachPlantedFaultOnItsLine)
{
    const std::string good = "AC#1,D-AAAA,25%,WEEK,IFR,1/06:00,1/07:00,350,F,1,EDDF";
    std::string longPlan = "AC#2,D-LONG,25%,WEEK,IFR";
    // The loop runs MAX_LEGS + 1 times, one leg more than allowed.
    for (std::size_t leg = 0; leg <= MAX_LEGS; ++leg)
        longPlan += ",0/00:00,0/00:00,350,F,1,EDDF";
    // Each line pairs with a piece of the finding expected on it; an empty piece means no finding
    // there.
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"// a header", ""},
        {good, ""},
        {"AC#3,D-BBBB,25%,WEEK,IFR,1/06:00,1/07:00,350,F,1", "not a flight plan, kept as it is: leg 1 has 5"},
        {longPlan, "it has 201 legs"},
        {"", ""},
        {"AC#4,D-CCCC,25%,24HR,IFR,06:00,08:00,350,F,1,EDDF,07:00,09:00,350,F,2,"
         "LOWW",
            "leg 2: its departure time runs"},
        {"AC#5,d-aaaa,5%,WEEK,VFR,2/06:00,2/07:00,350,F,1,EDDF",
            "the registration d-aaaa is also that of the plan on line 2"},
        {"AC#6,D-DDDD,25%,WEEK,IFR,1/06:00,1/25:00,350,F,1,EDDF",
            "not a flight plan, kept as it is: leg 1: the arrival"},
    };
    std::string input;
    for (const auto& [line, fault] : lines)
        input += line + "\r\n";
    const std::string first = m_dir.Write("a.txt", input);
    const std::string second = m_dir.Write("b.txt", good + "\r\n");

    // One index shared by both files, so a repeated registration is caught across files as well as
    // within one.
    RegistrationIndex registrations;
    std::vector<std::pair<std::uint64_t, std::string>> found;
    for (const std::string& path : {first, second}) {
        const std::size_t file = registrations.AddFile(path);
        const PlanLineRule rule(nullptr, PlanChecks::All, &registrations, file,
            [&](const PlanFinding& finding) { found.emplace_back(finding.line + 100 * file, finding.text); });
        ASSERT_TRUE(ReduceFile(path, "", rule, DroppedLines::Left, nullptr, RunMode::DryRun).Succeeded());
    }
    // Findings must come in line order: each planted fault is the next finding, on its line and
    // containing the expected text.
    std::size_t next = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].second.empty())
            continue;
        ASSERT_LT(next, found.size()) << "nothing found on line " << i + 1;
        EXPECT_EQ(found[next].first, i + 1);
        EXPECT_NE(found[next].second.find(lines[i].second), std::string::npos) << found[next].second;
        ++next;
    }
    // The second file's plan has the registration of the first one's line 2.
    ASSERT_EQ(found.size(), next + 1);
    EXPECT_EQ(found[next].first, 101u);
    // Across files the finding names the other file's path as well as its line.
    EXPECT_EQ(found[next].second, "the registration D-AAAA is also that of the plan on line 2 of " + first);
}

}  // namespace
