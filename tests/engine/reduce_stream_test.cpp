// The run's loop over memory: whatever lines it steps over without testing
// them, and however it takes in lines longer than its buffer, it must keep
// exactly the lines, and count exactly the lines, that testing every line
// whole would.
#include "memory_source.h"
#include "reduce_stream.h"
#include "reference_reduce.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

// Names a scanner in the tests' names and messages.
static void PrintTo(const LineScanner& scanner, std::ostream* out)
{
    *out << scanner.name;
}

namespace {

// Collects what one ReduceStream run produced, so that a single comparison checks output and
// counts together.
struct Outcome {
    std::string output;
    std::uint64_t linesRead = 0;
    std::uint64_t linesKept = 0;
    // plansRead and plansKept count only plan lines, while linesRead and linesKept count every
    // line.
    std::uint64_t plansRead = 0;  // neither blank nor comment lines
    std::uint64_t plansKept = 0;
    // The defaulted equality compares every field, so an ASSERT_EQ fails on any count as well as
    // on the output.
    bool operator==(const Outcome&) const = default;
};

// Lets gtest print both sides of a failed Outcome comparison.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
{
    return out << outcome.linesRead << " read, " << outcome.linesKept << " kept, " << outcome.plansRead << " plans read, "
               << outcome.plansKept << " plans kept: \"" << outcome.output << '"';
}

// Runs ReduceStream over `input` held in memory. `bufferSize` and the scanner are passed through,
// and `step` goes to the source, which the messages call the read step.
Outcome Reduce(std::string_view input, const ReduceParameters& parameters, std::size_t bufferSize, std::size_t step,
               const LineScanner& scanner)
{
    MemorySource source(input, step);
    Outcome outcome;
    // The sink writes each kept line with CR LF and returns true. Returning false instead makes
    // the stream fail with CannotWriteOutput, as the last tests show.
    const StreamCounts counts = ReduceStream(source, SettingsLineRule(parameters), DroppedLines::Left,
        [&outcome](std::string_view line) {
            outcome.output.append(line).append("\r\n");
            return true;
        },
        MAX_LINE_LENGTH, bufferSize, scanner);
    // None of the inputs these helpers are used on should make the stream fail.
    EXPECT_EQ(counts.failure, ReduceFailure::None);
    outcome.linesRead = counts.linesRead;
    outcome.linesKept = counts.linesKept;
    outcome.plansRead = counts.plansRead;
    outcome.plansKept = counts.plansKept;
    return outcome;
}

// Builds the expected Outcome from the reference: its output and line count, plan counts from its
// line list, and the kept count from the output.
Outcome Expected(std::string_view input, const ReduceParameters& parameters)
{
    Outcome outcome{ReferenceOutput(input, parameters), ReferenceLinesRead(input)};
    // A plan is a line that holds more than blanks and does not begin with "//".
    const auto isPlan = [](std::string_view line) {
        return line.find_first_not_of(" \t") != std::string_view::npos && !line.starts_with("//");
    };
    std::vector<std::string> lines = ReferenceLines(input);
    // Only the first line loses a UTF-8 byte-order mark, so a marked comment line still counts as
    // a comment and not as a plan.
    if (!lines.empty() && lines.front().starts_with("\xEF\xBB\xBF"))
        lines.front().erase(0, 3);
    for (const std::string& line : lines) {
        outcome.plansRead += isPlan(line) ? 1 : 0;
        outcome.plansKept += isPlan(line) && ReferenceKeep(line, parameters) ? 1 : 0;
    }
    // Each kept line ends in exactly one CR LF, and lines split at LF cannot hold another, so
    // counting CR LF pairs counts kept lines.
    for (std::size_t at = outcome.output.find("\r\n"); at != std::string::npos; at = outcome.output.find("\r\n", at + 2))
        ++outcome.linesKept;
    return outcome;
}

// kPlan is 55 bytes at 5% with IFR and EDDF, so it passes every setting below. kOther has VFR and
// LOWW, so it passes only when both airport and type are "#".
const std::string kPlan = "AC#1,D-ABCD,5%,WEEK,IFR,0/08:00,@0/09:00,350,F,123,EDDF";
const std::string kOther = "AC#2,D-ABCE,5%,WEEK,VFR,0/08:00,@0/09:00,350,F,124,LOWW";

struct StreamCase {
    const char* name;
    std::string input;
};

const StreamCase kStreamCases[] = {
    {"the airport at a line's start", "EDDF,AC#1,5%,IFR,EDDF\r\n" + kOther + "\r\n" + kPlan + "\r\n"},
    {"the airport at a long line's start", kPlan + std::string(4100, 'x') + "\r\n" + kOther + "\r\n"},
    {"the airport at a long line's end",
     "AC#3,X,5%,IFR," + std::string(9000, 'x') + "AC#4,Y,5%,IFR,EDDF\r\n" + kOther + "\r\n"},
    {"the fields of a long line split by the buffer", "AC#3,X" + std::string(70, ' ') + ",  " + std::string(70, ' ') + "+17%,IFR,EDDF\r\n"},
    {"CR LF of a long line on a buffer's edge", kPlan + std::string(60, 'c') + "\r\n" + kPlan + std::string(61, 'c') + "\r\r\n"},
    {"a line of exactly 4095 bytes before a match", std::string(4095, 'y') + "\r\n" + kPlan + "\r\n"},
    {"comment lines", "//FSXDAYS=TRUE\r\n" + kOther + "\r\n//" + kOther + "\r\n/\r\n" + std::string("x\0//\r\n", 7) + "//"},
    {"a long comment line", "//" + std::string(5000, 'c') + "\r\n" + kOther},
    {"an unended long last line cut to nothing by a NUL", kPlan + "\r\n" + std::string(1, '\0') + std::string(100, 'z')},
    {"a line of 4094 bytes and CR LF", std::string(4094, 'y') + "\r\n" + kOther + "\r\n" + kPlan},
    {"long lines without a match", std::string(9000, 'z') + "\n" + kOther + "\n" + std::string(4095, 'z') + "\n" + kPlan},
    {"the airport after a NUL", "AC#5,X,5%,IFR" + std::string(1, '\0') + ",EDDF\r\n" + kPlan + "\r\n"},
    {"the airport before a lone CR", "AC#6,X,5%,IFR,EDDF\rrest\r\n" + kOther + "\r\n"},
    {"the airport cut by CR LF", "AC#7,X,5%,IFR,EDD\r\nF,more\r\n" + kPlan + "\r\n"},
    {"Ctrl-Z before the airport", kOther + "\r\n" + "AC#8,X,5%,IFR,ED\x1A" "DF\r\n" + kPlan + "\r\n"},
    {"empty lines and no end", "\r\n\n\r\n" + kOther + "\r\n" + kPlan},
    {"nothing passes", kOther + "\r\n" + kOther + "\r\n"},
    {"a UTF-8 mark before a comment line", "\xEF\xBB\xBF//FSXDAYS=TRUE\r\n" + kOther + "\r\n" + kPlan},
    {"a UTF-8 mark before a plan", "\xEF\xBB\xBF" + kPlan + "\r\n" + kOther},
    {"a UTF-8 mark before the airport", "\xEF\xBB\xBF" "EDDF,AC#1,5%,IFR,EDDF\r\n" + kOther},
    {"a UTF-8 mark later is no mark", kOther + "\r\n\xEF\xBB\xBF//x\r\n"},
    {"a last line that begins with NUL", kPlan + "\r\n" + std::string(1, '\0') + kPlan},
    {"NULs only", std::string(300, '\0')},
};

// The longest table, once for each scanner, so that the scanners' runs can
// go side by side.
class ReduceStreamWithScanner : public testing::TestWithParam<LineScanner> {};

TEST_P(ReduceStreamWithScanner, KeepsAndCountsWhatTestingEveryLineWouldAtEveryRefillOffset)
{
    const ReduceParameters settings[] = {MakeReduceParameters("30", "EDDF", "#"), MakeReduceParameters("30", "#", "IFR"),
                                         MakeReduceParameters("30", "EDDF", "IFR"), MakeReduceParameters("30", "#", "#"),
                                         MakeReduceParameters("30", "", "#")};
    for (const StreamCase& c : kStreamCases) {
        for (const ReduceParameters& parameters : settings) {
            // A filler line first moves the case across the refill boundary.
            for (std::size_t lead = 0; lead < 20; ++lead) {
                const std::string input = kOther.substr(0, lead) + "\n" + c.input;
                const Outcome expected = Expected(input, parameters);
                // A 16-byte buffer is smaller than kPlan, so even ordinary lines outgrow it.
                // READ_BUFFER_SIZE is the size a real run uses.
                for (const std::size_t bufferSize : {std::size_t{16}, std::size_t{67}, std::size_t{4099}, READ_BUFFER_SIZE}) {
                    for (const std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, READ_BUFFER_SIZE}) {
                        // ASSERT stops at the first mismatch, because the nested loops would
                        // otherwise report thousands of follow-on failures.
                        ASSERT_EQ(Reduce(input, parameters, bufferSize, step, GetParam()), expected)
                            << c.name << ", airport \"" << parameters.airport << "\", type \"" << parameters.flightType
                            << "\", lead " << lead << ", buffer " << bufferSize << ", read step " << step;
                    }
                }
            }
        }
    }
}

// One instance runs per entry of LineScanners, and each is named after its scanner.
INSTANTIATE_TEST_SUITE_P(EachScanner, ReduceStreamWithScanner,
                         testing::ValuesIn(LineScanners().begin(), LineScanners().end()),
                         [](const testing::TestParamInfo<LineScanner>& info) { return std::string(info.param.name); });

TEST(ReduceStream, KeepsAndCountsWhatTestingEveryLineWouldAcrossIndexedParts)
{
    // The reader indexes line ends 16 KB at a time: a filler of about that
    // length moves each case across the parts' border in one buffer.
    const ReduceParameters parameters = MakeReduceParameters("30", "EDDF", "IFR");
    for (const StreamCase& c : kStreamCases) {
        for (const std::size_t border : {std::size_t{16 * 1024}, std::size_t{32 * 1024}}) {
            // Each length from border - 4 to border + 4 places the case's start within a few bytes
            // of the border.
            for (std::size_t length = border - 4; length <= border + 4; ++length) {
                std::string input;
                // Whole kOther lines (57 bytes each) are added while room remains. The 'y' line
                // then makes the filler exactly `length` bytes.
                while (input.size() + kOther.size() + 3 < length)
                    input += kOther + "\r\n";
                input += std::string(length - input.size() - 1, 'y') + "\n" + c.input;
                for (const LineScanner& scanner : LineScanners()) {
                    ASSERT_EQ(Reduce(input, parameters, READ_BUFFER_SIZE, READ_BUFFER_SIZE, scanner), Expected(input, parameters))
                        << c.name << ", filler of " << length << " bytes, " << scanner.name << " scanner";
                }
            }
        }
    }
}

// What a run hands the scanner, counted: however the comment lines, long
// lines and needles lie, each byte is searched about once.
std::size_t g_searched = 0;
std::size_t g_indexed = 0;

// Delegates to the first scanner in LineScanners and only adds up the bytes each call covers.
const LineScanner kCountingScanner{
    "counting",
    [](std::string_view text, std::size_t base, std::size_t* ends) {
        g_indexed += text.size();
        return LineScanners().front().indexLineEnds(text, base, ends);
    },
    [](std::string_view text, std::string_view needle, std::size_t from) {
        const std::size_t found = LineScanners().front().findNeedle(text, needle, from);
        // A search counts from `from` to the end of the needle it found, or to the text's end when
        // nothing was found.
        g_searched += (found == std::string_view::npos ? text.size() : found + needle.size()) - from;
        return found;
    },
};

TEST(ReduceStream, SearchesEachByteAboutOnce)
{
    std::string commentsWithoutAirport;
    std::string airportAfterComments;
    // There are 20,000 lines. The first input has a comment on every fourth line and no EDDF. The
    // second has comments on every other line and EDDF only on the final line.
    for (int line = 0; line < 20'000; ++line) {
        commentsWithoutAirport += line % 4 ? kOther + "\r\n" : "//" + kOther + "\r\n";
        airportAfterComments += line % 2 ? kOther + "\r\n" : "//" + kOther + "\r\n";
    }
    airportAfterComments += kPlan + "\r\n";
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"a comment line every fourth line, and no airport", commentsWithoutAirport},
        {"a long first line, then comment lines", std::string(600'000, 'x') + "\r\n" + commentsWithoutAirport},
        {"the airport after many comment lines", airportAfterComments},
        {"the airport in every other line", [] {
             std::string input;
             for (int line = 0; line < 20'000; ++line)
                 input += (line % 2 ? kPlan : kOther) + "\r\n";
             return input;
         }()},
    };
    for (const auto& c : cases) {
        for (const std::size_t bufferSize : {std::size_t{4099}, READ_BUFFER_SIZE}) {
            // Both counters are reset before every run, so each bound applies to that run alone.
            g_searched = g_indexed = 0;
            const ReduceParameters parameters = MakeReduceParameters("30", "EDDF", "#");
            EXPECT_EQ(Reduce(c.input, parameters, bufferSize, READ_BUFFER_SIZE, kCountingScanner), Expected(c.input, parameters));
            // Searching may revisit bytes near a buffer's edge but stays within twice the input.
            // Each byte is indexed at most once.
            EXPECT_LE(g_searched, 2 * c.input.size()) << c.name << ", buffer " << bufferSize;
            EXPECT_LE(g_indexed, c.input.size()) << c.name << ", buffer " << bufferSize;
        }
    }
}

TEST(ReduceStream, MatchesTheReferenceOnRandomInputWithSmallBuffers)
{
    std::mt19937 random(91);
    // The explicit length of 30 keeps the embedded NUL and the line ends that follow it in the
    // alphabet.
    const std::string alphabet = std::string("AC#,%0123456789 IFREDDF/\0\r\r\n\n\n", 30);
    const ReduceParameters parameters = MakeReduceParameters("30", "EDDF", "IFR");
    for (int round = 0; round < 20; ++round) {
        std::string input;
        while (input.size() < 60'000) {
            const auto kind = random() % 100;
            // Half of the additions are whole lines, two thirds of them kOther. 47% are fragments
            // and 3% are lines of 4090–4101 'x's, half of which end with EDDF.
            if (kind < 50)
                input += (random() % 3 ? kOther : kPlan) + (random() % 4 ? "\r\n" : "\n");
            else if (kind < 97)
                for (auto n = random() % 40; n > 0; --n)
                    input += alphabet[random() % alphabet.size()];
            else
                input += std::string(4090 + random() % 12, 'x') + (random() % 2 ? "EDDF" : "") + "\n";
        }
        // The buffer ranges over 16–9015 bytes and the read step over 1–9000. Both are chosen once
        // per round and shared by every scanner.
        const std::size_t bufferSize = 16 + random() % 9000;
        const std::size_t step = 1 + random() % 9000;
        for (const LineScanner& scanner : LineScanners()) {
            ASSERT_EQ(Reduce(input, parameters, bufferSize, step, scanner), Expected(input, parameters))
                << "round " << round << ", buffer " << bufferSize << ", read step " << step << ", " << scanner.name
                << " scanner";
        }
    }
}

TEST(ReduceStream, StopsAtTheFirstLineThatCannotBeWritten)
{
    const std::string input = kPlan + "\r\n" + kPlan + "\r\n" + kPlan + "\r\n";
    MemorySource source(input);
    int offered = 0;
    const StreamCounts counts = ReduceStream(source, SettingsLineRule(MakeReduceParameters("30", "EDDF", "#")), DroppedLines::Left,
                                             [&offered](std::string_view) { return ++offered < 2; });
    EXPECT_EQ(counts.failure, ReduceFailure::CannotWriteOutput);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(counts.linesKept, 1u);
}

TEST(ReduceStream, StopsAtALineLongerThanTheMaximumWhetherOrNotItIsSteppedOver)
{
    // The maximum is 4; the line stands between two short ones.
    const struct {
        const char* name;
        std::string line;
        bool tooLong;
    } cases[] = {
        {"5 bytes and LF", "xxxxx\n", true},
        {"5 bytes and CR LF", "xxxxx\r\n", true},
        {"5 bytes with the airport", "xEDDF\n", true},
        {"5 bytes that begin like a comment", "/xxxx\n", true},
        {"4 bytes and LF", "xxxx\n", false},
        {"4 bytes and CR LF", "xxxx\r\n", false},
    };
    // At 100% every plan passes on percentage, so only the EDDF setting makes the stream search
    // for an airport.
    const ReduceParameters settings[] = {MakeReduceParameters("100", "#", "#"), MakeReduceParameters("100", "EDDF", "#")};
    for (const auto& c : cases) {
        const std::string input = "a\n" + c.line + "b\n";
        for (const ReduceParameters& parameters : settings) {
            for (const std::size_t bufferSize : {std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{64}}) {
                for (const LineScanner& scanner : LineScanners()) {
                    SCOPED_TRACE(testing::Message() << c.name << ", airport \"" << parameters.airport << "\", buffer "
                                                    << bufferSize << ", " << scanner.name << " scanner");
                    MemorySource source(input, 3);
                    // The maximum line length is 4, and the source hands over 3 bytes per read.
                    const StreamCounts counts = ReduceStream(source, SettingsLineRule(parameters), DroppedLines::Left, [](std::string_view) { return true; }, 4, bufferSize, scanner);
                    EXPECT_EQ(counts.failure, c.tooLong ? ReduceFailure::LineTooLong : ReduceFailure::None);
                    // A line over the maximum stops the run after the one line before it ("a").
                    // Otherwise all three lines are read.
                    EXPECT_EQ(counts.linesRead, c.tooLong ? 1u : 3u);
                }
            }
        }
    }
}

}  // namespace
