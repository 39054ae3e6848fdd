// Files from anywhere, and file systems that refuse: whatever happens, the run
// ends, says truthfully whether it wrote its result, and loses nothing. These
// cases hold on every system; each system adds its own.
#include "bad_input_support.h"
#include "file_access.h"

#include <filesystem>
#include <atomic>
#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;

const BadInput kBadInputs[] = {
    {"empty file", [](const ScratchDirectory& d) { return d.Write("plans.txt", ""); }, true},
    {"random binary data", [](const ScratchDirectory& d) { return d.Write("plans.txt", RandomBytes(1 << 20)); }, true},
    {"NUL as first byte", [](const ScratchDirectory& d) { return d.Write("plans.txt", std::string(1, '\0') + kBadInputPlan); }, true},
    {"NUL right before the line end",
     [](const ScratchDirectory& d) { return d.Write("plans.txt", kBadInputPlan + std::string(1, '\0') + "\r\n" + kBadInputPlan); }, true},
    {"Ctrl-Z as first byte", [](const ScratchDirectory& d) { return d.Write("plans.txt", "\x1A" + kBadInputPlan + "\r\n"); }, true},
    {"Ctrl-Z between CR and LF",
     [](const ScratchDirectory& d) { return d.Write("plans.txt", kBadInputPlan + "\r\x1A\n" + kBadInputPlan); }, true},
    {"CR runs", [](const ScratchDirectory& d) { return d.Write("plans.txt", kBadInputPlan + "\r\r\r\r\n\r\r\r\n" + kBadInputPlan + "\r\r"); },
     true},
    {"only CRs", [](const ScratchDirectory& d) { return d.Write("plans.txt", std::string(10000, '\r')); }, true},
    {"input is a folder",
     [](const ScratchDirectory& d) {
         fs::create_directory(d.PathOf("plans.txt"));
         return d.PathOf("plans.txt");
     },
     false},
    {"input is missing", [](const ScratchDirectory& d) { return d.PathOf("missing.txt"); }, false},
    {"input path runs through a file",
     [](const ScratchDirectory& d) { return d.Write("plans.txt", kBadInputPlan) + "/more.txt"; }, false},
    {"output name is a hard link to the input",
     [](const ScratchDirectory& d) {
         const std::string input = d.Write("plans.txt", ManyPlans(3));
         fs::create_hard_link(input, d.PathOf("plans_30%_.txt"));
         return input;
     },
     false},
    {"output name is a folder",
     [](const ScratchDirectory& d) {
         fs::create_directory(d.PathOf("plans_30%_.txt"));
         return d.Write("plans.txt", ManyPlans(3));
     },
     false},
    {"airport holds a folder separator",
     [](const ScratchDirectory& d) {
         fs::create_directory(d.PathOf("plans_30%_ED"));
         return d.Write("plans.txt", ManyPlans(3));
     },
     false, "ED/DF"},
    {"a result's name of 240 bytes", [](const ScratchDirectory& d) { return d.Write(std::string(230, 'p') + ".txt", ManyPlans(3)); },
     true},
};

TEST(BadInput, EndsTruthfullyAndLosesNothing)
{
    ExpectEachEndsTruthfully(kBadInputs);
}

TEST(BadInput, FailedRunSaysWhy)
{
    const struct {
        const char* name;
        std::function<std::string(const ScratchDirectory&)> prepare;
        const char* airport;
        ReduceFailure failure;
        bool hasCause = false;  // the system gave its reason
    } cases[] = {
        {"nothing wrong", [](const ScratchDirectory& d) { return d.Write("plans.txt", ManyPlans(3)); }, "#",
         ReduceFailure::None},
        {"input is missing", [](const ScratchDirectory& d) { return d.PathOf("missing.txt"); }, "#",
         ReduceFailure::CannotReadInput, true},
        {"input is a folder",
         [](const ScratchDirectory& d) {
             fs::create_directory(d.PathOf("plans.txt"));
             return d.PathOf("plans.txt");
         },
         "#", ReduceFailure::InputIsFolder},
        {"output name is a folder",
         [](const ScratchDirectory& d) {
             fs::create_directory(d.PathOf("plans_30%_.txt"));
             return d.Write("plans.txt", ManyPlans(3));
         },
         "#", ReduceFailure::OutputIsNotAFile},
        {"output name is a hard link to the input",
         [](const ScratchDirectory& d) {
             const std::string input = d.Write("plans.txt", ManyPlans(3));
             fs::create_hard_link(input, d.PathOf("plans_30%_.txt"));
             return input;
         },
         "#", ReduceFailure::OutputIsInput},
        {"airport holds a folder separator", [](const ScratchDirectory& d) { return d.Write("plans.txt", ManyPlans(3)); },
         "ED/DF", ReduceFailure::NameNotAllowed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        const ReduceResult result = ReduceFlightPlanFile(c.prepare(dir), MakeReduceParameters("30", c.airport, "#"));
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.Succeeded(), c.failure == ReduceFailure::None);
        EXPECT_EQ(static_cast<bool>(result.cause), c.hasCause) << result.cause.message();
    }
}

// However a run ends, an earlier result at its output's name stays as it was
// unless the run succeeds, and nothing of the run is left behind.
TEST(RunEnding, AnEarlierResultSurvivesEveryFailureAndNothingIsLeftBehind)
{
    const std::string earlier = "an earlier result\r\n";
    const std::atomic<bool> stop{true};
    const struct {
        const char* name;
        std::string input;  // empty: no input file at all
        const std::atomic<bool>* interrupt;
        ReduceFailure failure;
    } cases[] = {
        {"success", ManyPlans(3), nullptr, ReduceFailure::None},
        {"input is missing", "", nullptr, ReduceFailure::CannotReadInput},
        {"UTF-16 without a mark", std::string("A\0C\0#\0\r\0\n\0", 10), nullptr, ReduceFailure::InputIsUtf16},
        {"UTF-32 with a mark", std::string("\0\0\xFE\xFF\0\0\0A", 8), nullptr, ReduceFailure::InputIsUtf32},
        {"interrupted", ManyPlans(3), &stop, ReduceFailure::Interrupted},
        {"a line past the bound", ManyPlans(3) + std::string(MAX_LINE_LENGTH + 1, 'x') + "\r\n", nullptr,
         ReduceFailure::LineTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        const std::string input = c.input.empty() ? dir.PathOf("plans.txt") : dir.Write("plans.txt", c.input);
        const ReduceParameters parameters = MakeReduceParameters("30", "#", "#");
        const std::string output = dir.Write("plans_30%_.txt", earlier);
        std::map<std::string, std::string> expected = Snapshot(dir.PathOf(""));
        if (c.failure == ReduceFailure::None)
            expected[output] = ReferenceOutput(c.input, parameters);

        const ReduceResult result = ReduceFlightPlanFile(input, parameters, c.interrupt);

        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(Snapshot(dir.PathOf("")), expected);
    }
}

TEST(BadInput, TypedTextsThatWouldChangeTheNamesMeaningAreRefused)
{
    const struct {
        const char* name;
        std::string percentage;
        std::string airport;
    } cases[] = {
        {"NUL in the percentage", std::string("3\0" "9", 3), "#"},
        {"NUL in the airport", "30", std::string("ED\0F", 4)},
        {"separator in the percentage", "/30", "#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        const std::string input = dir.Write("plans.txt", ManyPlans(3));
        const auto before = Snapshot(dir.PathOf(""));
        EXPECT_FALSE(ReduceFlightPlanFile(input, MakeReduceParameters(c.percentage, c.airport, "#")).Succeeded());
        EXPECT_EQ(Snapshot(dir.PathOf("")), before);
    }
}

}  // namespace

namespace {

TEST(FileIdentity, AnUnknownIdIsTheSameAsNoOtherFile)
{
    // Some network file systems give every file the id 0.
    const FileIdentity unknown{7, 0, 0};
    EXPECT_FALSE(unknown == unknown);
    EXPECT_FALSE(unknown == (FileIdentity{7, 0, 0}));
    const FileIdentity known{7, 0, 42};
    EXPECT_TRUE(known == (FileIdentity{7, 0, 42}));
    EXPECT_FALSE(known == (FileIdentity{8, 0, 42}));
    // ReFS ids differ in their upper half alone.
    EXPECT_FALSE((FileIdentity{7, 1, 42}) == known);
}

}  // namespace
