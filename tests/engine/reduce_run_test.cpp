/*
 * Tests ReduceFlightPlanFile end to end. Each test writes an input file into a scratch directory,
 * runs the reduction with parameters from MakeReduceParameters, and checks the written file, the
 * line counts or the failure. Expected output comes either from literal strings or from
 * ReferenceOutput. The ReduceRun fixture owns the directory, and its Run helper always writes
 * plans.txt, so every run in a test replaces the previous input and output. The wide-encoding
 * tests call DetectWideEncoding directly. The refusal tests first write an earlier result and
 * check that a failed run leaves it untouched.
 */
#include "orvanta_engine.h"
#include "reference_reduce.h"
#include "text_mode_reader.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

// A flight plan that every test below keeps, padded with filler to `length`.
std::string Plan(int number, int percentage, std::size_t length = 0)
{
    // Plan(1, 5) gives "AC#1,D-ABCD,5%,WEEK,IFR", which is 23 bytes. The percentage decides
    // keeping at the default 30: the cases expect 30 to pass and 31 to be dropped.
    std::string line = "AC#" + std::to_string(number) + ",D-ABCD," + std::to_string(percentage) + "%,WEEK,IFR";
    // Padding only lengthens the line, so a `length` below the plain line's size, including the
    // default 0, leaves it whole and never truncates it.
    if (line.size() < length)
        line.append(length - line.size(), 'x');
    return line;
}

// Gives each test a fresh scratch directory and a one-call way to reduce a string as if it were a
// file on disk.
class ReduceRun : public testing::Test {
protected:
    // With "#" for both airport and type, the cases below keep or drop plans by percentage alone.
    ReduceResult Run(std::string_view input, const char* percentage = "30", const char* airport = "#",
                     const char* type = "#")
    {
        // The input is always written as plans.txt, so the output name depends only on the
        // percentage and airport passed here.
        return ReduceFlightPlanFile(m_dir.Write("plans.txt", input), MakeReduceParameters(percentage, airport, type));
    }

    ScratchDirectory m_dir;
};

TEST_F(ReduceRun, CopiesKeptLinesWithWindowsLineEnds)
{
    const std::string p1 = Plan(1, 5);
    const std::string p2 = Plan(2, 30);
    const std::string dropped = Plan(3, 31);
    // Plan(4, 5, 30) is the 23-byte plan plus 7 'x's, and byte 20 is the 'I' of ",IFR". With a NUL
    // there, the expected kept line is the first 20 bytes, "AC#4,D-ABCD,5%,WEEK,".
    const std::string nulAt20 = Plan(4, 5, 30).replace(20, 1, 1, '\0');
    // A 4095-byte line is the boundary the cases probe: it and a 4094-byte line followed by CR CR
    // LF must both come out whole.
    const std::string long4095 = Plan(5, 5, 4095);
    // At 5000 bytes the line is longer than that boundary, yet it must still be copied as one line
    // and not split.
    const std::string long5000 = Plan(6, 7, 5000);
    const struct {
        const char* name;
        std::string input;
        std::string output;
    } cases[] = {
        {"empty file", "", ""},
        {"CR LF ends", p1 + "\r\n" + dropped + "\r\n" + p2 + "\r\n", p1 + "\r\n" + p2 + "\r\n"},
        {"LF ends", p1 + "\n" + p2 + "\n", p1 + "\r\n" + p2 + "\r\n"},
        {"last line without end", p1 + "\r\n" + p2, p1 + "\r\n" + p2 + "\r\n"},
        {"CR CR LF keeps one CR", p1 + "\r\r\n", p1 + "\r\r\n"},
        {"lone CR stays in the line", p1 + "\rtail\r\n", p1 + "\rtail\r\n"},
        {"CR at the very end stays", p1 + "\r", p1 + "\r\r\n"},
        {"Ctrl-Z ends the input", p1 + "\r\n" + p2 + "\x1A" + "rest\r\n" + Plan(7, 1) + "\r\n",
         p1 + "\r\n" + p2 + "\r\n"},
        {"Ctrl-Z after a line end", p1 + "\r\n\x1A" + p2, p1 + "\r\n"},
        {"Ctrl-Z between CR and LF", p1 + "\r\x1A\n" + p2, p1 + "\r\r\n"},
        {"NUL cuts the line", nulAt20 + "\r\n", nulAt20.substr(0, 20) + "\r\n"},
        {"NUL before the wildcard", std::string("AC\0#1,X,5%,W\r\n", 15), ""},
        {"5000 bytes stay one line", long5000 + "\r\n" + dropped + "\r\n", long5000 + "\r\n"},
        {"exactly 4095 bytes", long4095 + "\r\n" + p1 + "\r\n", long4095 + "\r\n" + p1 + "\r\n"},
        {"4094 bytes and CR CR LF", long4095.substr(0, 4094) + "\r\r\n", long4095.substr(0, 4094) + "\r\r\n"},
        {"comment lines stay in their place", "//FSXDAYS=TRUE\r\n" + dropped + "\r\n//off: " + dropped + "\r\n" + p1,
         "//FSXDAYS=TRUE\r\n//off: " + dropped + "\r\n" + p1 + "\r\n"},
        {"a UTF-8 byte-order mark stays before the first line", "\xEF\xBB\xBF" + p1 + "\r\n", "\xEF\xBB\xBF" + p1 + "\r\n"},
        {"a comment line after a UTF-8 byte-order mark stays", "\xEF\xBB\xBF//FSXDAYS=TRUE\r\n" + dropped,
         "\xEF\xBB\xBF//FSXDAYS=TRUE\r\n"},
    };
    // All cases reuse the same input and output names, so each run overwrites the previous case's
    // files.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReduceResult result = Run(c.input);
        EXPECT_TRUE(result.Succeeded());
        // The output name is the input stem plus "_30%_" and the airport, which is empty for "#".
        // That gives plans_30%_.txt here and plans_30%_EDDF.txt when the airport is EDDF.
        EXPECT_EQ(result.outputFileName, m_dir.PathOf("plans_30%_.txt"));
        // Every kept line is written with CR LF, whatever ended it in the input, and an unended
        // last line gains one. A CR just before the line end stays part of the line.
        EXPECT_EQ(ScratchDirectory::Read(result.outputFileName), c.output);
        // Comparing with ReferenceOutput as well keeps the reference model honest against the
        // literal table.
        EXPECT_EQ(ScratchDirectory::Read(result.outputFileName), ReferenceOutput(c.input, MakeReduceParameters("30", "#", "#")));
    }
}

TEST_F(ReduceRun, MatchesTheReferenceOnRandomInputAcrossBufferBoundaries)
{
    // A fixed seed makes the 1.2 MB inputs the same on every run, so a failure can be reproduced.
    std::mt19937 random(20261211);
    // CR and LF are repeated in the alphabet, so random fragments often form LF, CR LF, CR CR LF
    // and lone CRs.
    const std::string alphabet = "AC#,%0123456789 IFREDDF\r\r\n\n\n";
    for (int round = 0; round < 4; ++round) {
        std::string input;
        // About 1.2 MB of mixed lines puts line ends at many different offsets within the reader's
        // buffers.
        while (input.size() < 1'200'000) {
            // Values 0–59 add a plan (60%), 60–98 add a random fragment (39%), and 99 adds a line
            // near the 4095-byte boundary (1%).
            const int kind = static_cast<int>(random() % 100);
            if (kind < 60) {
                // Percentages 0–59 let roughly half of the plans pass 30. The padding of up to 119
                // bytes varies line lengths.
                input += Plan(static_cast<int>(input.size()), static_cast<int>(random() % 60), random() % 120);
                // Three plans in four end with CR LF and the rest with a bare LF.
                input += random() % 4 ? "\r\n" : "\n";
            } else if (kind < 99) {
                // Fragments of up to 39 bytes have no line end of their own and may run on into
                // the neighbouring plan's line.
                for (auto n = random() % 40; n > 0; --n)
                    input += alphabet[random() % alphabet.size()];
            } else {
                // Lengths 4090–4101 straddle the 4095-byte boundary on both sides.
                input += Plan(1, 1, 4090 + random() % 12);
            }
        }
        // Only the last round adds a NUL, which cuts the line it lands in.
        if (round == 3)
            input.insert(input.size() / 2, 1, '\0');
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Filtering on type "IFR" exercises the type test as well as the percentage.
        const ReduceResult result = Run(input, "30", "#", "IFR");
        // ASSERT ends the test at the first failing round, because a failed run has no output file
        // to read.
        ASSERT_TRUE(result.Succeeded());
        EXPECT_EQ(ScratchDirectory::Read(result.outputFileName),
                  ReferenceOutput(input, MakeReduceParameters("30", "#", "IFR")));
    }
}

TEST_F(ReduceRun, ReadsAndWritesUnderAFolderWithNonAsciiName)
{
    const std::u8string folder = u8"Verkehrspl\u00e4ne";
    std::filesystem::create_directory(std::filesystem::path(m_dir.PathOf("")) / folder);
    // The engine receives the path as UTF-8 bytes in a std::string, and both the folder name and
    // the file name contain a two-byte UTF-8 character.
    const std::string input = m_dir.PathOf("") + "/" + std::string(folder.begin(), folder.end()) + "/pl\xC3\xA4ne.txt";
    const std::string plans = Plan(1, 5) + "\r\n" + Plan(2, 50) + "\r\n";
    // Building the path from a u8string makes std::filesystem treat the bytes as UTF-8 rather than
    // as the narrow platform encoding.
    std::ofstream(std::filesystem::path(std::u8string(input.begin(), input.end())), std::ios::binary) << plans;

    // The engine is called directly rather than through Run, because Run would write plans.txt at
    // the scratch directory's top.
    const ReduceResult result = ReduceFlightPlanFile(input, MakeReduceParameters("30", "#", "#"));
    ASSERT_TRUE(result.Succeeded());
    // The 4-byte ".txt" is removed and "_30%_.txt" appended, so the output sits beside the input
    // in the non-ASCII folder.
    EXPECT_EQ(result.outputFileName, input.substr(0, input.size() - 4) + "_30%_.txt");
    // The output is reopened through a u8string path for the same reason the input was written
    // that way.
    std::ifstream output(std::filesystem::path(std::u8string(result.outputFileName.begin(), result.outputFileName.end())),
                         std::ios::binary);
    // Only Plan(1, 5) passes 30%. Plan(2, 50) is dropped.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(output), std::istreambuf_iterator<char>()), Plan(1, 5) + "\r\n");
}

TEST_F(ReduceRun, CountsTheLinesReadAndKept)
{
    const std::string kept = Plan(1, 5);
    const std::string dropped = Plan(2, 50);
    const struct {
        const char* name;
        std::string input;
        std::uint64_t read;
        std::uint64_t kept;
    } cases[] = {
        {"empty file", "", 0, 0},
        {"line ends throughout", kept + "\r\n" + dropped + "\r\n" + kept + "\n", 3, 2},
        {"last line without end", kept + "\r\n" + dropped, 2, 1},
        {"empty lines count", "\r\n\r\n" + kept + "\r\n", 3, 1},
        {"a long line counts once", Plan(3, 5, 5000) + "\r\n", 1, 1},
        {"a line longer than the read buffer counts once", Plan(3, 5, 1'000'000) + "\r\n" + dropped, 2, 1},
        {"a last line that begins with NUL counts", kept + "\r\n" + std::string(1, '\0') + kept, 2, 1},
        {"NULs only are one line", std::string(262'149, '\0'), 1, 0},
    };
    // The cases show that empty lines, an unended last line and a last line starting with NUL each
    // count as read. A file of 262,149 NULs counts as one line, which is read but not kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReduceResult result = Run(c.input);
        EXPECT_EQ(result.linesRead, c.read);
        EXPECT_EQ(result.linesKept, c.kept);
    }
}

// A weekly plan of `legs` legs, as TTools writes them: day/time of departure
// and arrival, flight level, rules, flight number and destination.
std::string WeeklyPlan(int legs, const char* lastAirport)
{
    // 25% passes the 30% used below, so the airport of the last leg alone decides whether the plan
    // is kept.
    std::string line = "AC#7,D-AIPA,25%,WEEK,IFR";
    // Each leg adds ",d/0h:10,@d/0h:55,330,F,<100+leg>,<airport>", with the day taken modulo 7 and
    // the hour digit modulo 10.
    for (int leg = 0; leg < legs; ++leg) {
        const std::string day = std::to_string(leg % 7);
        // The hour is "0" followed by one digit, so it always has two characters.
        std::string hour(1, '0');
        hour += std::to_string(leg % 10);
        line.append(",").append(day).append("/").append(hour).append(":10,@").append(day).append("/").append(hour);
        line.append(":55,330,F,").append(std::to_string(100 + leg)).append(",");
        // Only the last leg carries `lastAirport`. Earlier legs alternate LSZH on even legs and
        // LOWW on odd ones, so an EDDF search must reach the line's end.
        line.append(leg + 1 == legs ? lastAirport : leg % 2 ? "LOWW" : "LSZH");
    }
    return line;
}

TEST_F(ReduceRun, KeepsWholePlansOfAnyLengthTestedOnce)
{
    // The airport stands only in the last kilobyte, so that a line longer
    // than the read buffer is decided after it has left the buffer.
    const auto padded = [](std::size_t length) {
        // padded(4095) is a 3071-byte plan, a comma, 1018 'y's and ",EDDF": 3071 + 1 + 1018 + 5 =
        // 4095 bytes.
        std::string line = Plan(9, 5, length - 1024) + ",";
        line.append(1024 - 6, 'y');
        return line + ",EDDF";
    };
    // LOWW fails the EDDF filter, so the two copies of this line must always be dropped.
    const std::string dropped = Plan(2, 5) + ",LOWW";
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"4,095 bytes", padded(4095)},          {"4,096 bytes", padded(4096)},
        {"5,000 bytes", padded(5000)},          {"9,000 bytes", padded(9000)},
        {"1 MB", padded(1'000'000)},            {"a 200-leg plan", WeeklyPlan(200, "EDDF")},
        {"a NUL before the airport", padded(1'000'000).replace(600'000, 1, 1, '\0')},
    };
    const ReduceParameters parameters = MakeReduceParameters("30", "EDDF", "IFR");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case line appears twice, once with CR LF and once unended at the file's end. The
        // dropped line before the second copy ends with a bare LF.
        const std::string input = dropped + "\r\n" + c.line + "\r\n" + dropped + "\n" + c.line;
        const ReduceResult result = Run(input, "30", "EDDF", "IFR");
        ASSERT_TRUE(result.Succeeded());
        // However long the case line is, the input holds exactly four lines.
        EXPECT_EQ(result.linesRead, 4u);
        const std::string output = ScratchDirectory::Read(result.outputFileName);
        EXPECT_EQ(output, ReferenceOutput(input, parameters));
        // A NUL cuts the line before its EDDF, so that case is checked only against the reference.
        if (c.line.find('\0') == std::string::npos) {
            EXPECT_EQ(output, c.line + "\r\n" + c.line + "\r\n");
        }
    }
}

// The plan in a wide encoding: each ASCII byte widened to `width` bytes, with
// its byte first or last.
std::string Widened(std::string_view text, std::size_t width, bool bigEndian)
{
    std::string wide;
    for (const char c : text) {
        std::string unit(width, '\0');
        // Little-endian puts the byte first and big-endian last, so 'A' at width 2 becomes "A\0"
        // or "\0A".
        unit[bigEndian ? width - 1 : 0] = c;
        wide += unit;
    }
    return wide;
}

TEST_F(ReduceRun, RefusesWideTextAndLeavesAnEarlierResultAlone)
{
    using namespace std::string_literals;
    const std::string text = "//FSXDAYS=TRUE\r\n" + Plan(1, 5) + "\r\n";
    const struct {
        const char* name;
        std::string input;
        ReduceFailure failure;
    } cases[] = {
        {"UTF-16 LE with its mark", "\xFF\xFE" + Widened(text, 2, false), ReduceFailure::InputIsUtf16},
        {"UTF-16 BE with its mark", "\xFE\xFF" + Widened(text, 2, true), ReduceFailure::InputIsUtf16},
        {"UTF-16 LE without a mark", Widened(text, 2, false), ReduceFailure::InputIsUtf16},
        {"UTF-16 BE without a mark", Widened(text, 2, true), ReduceFailure::InputIsUtf16},
        {"UTF-32 LE with its mark", std::string("\xFF\xFE\0\0", 4) + Widened(text, 4, false), ReduceFailure::InputIsUtf32},
        {"UTF-32 BE with its mark", std::string("\0\0\xFE\xFF", 4) + Widened(text, 4, true), ReduceFailure::InputIsUtf32},
        {"UTF-32 LE without a mark", Widened(text, 4, false), ReduceFailure::InputIsUtf32},
        {"UTF-32 BE without a mark", Widened(text, 4, true), ReduceFailure::InputIsUtf32},
        {"a short UTF-16 file", Widened("A\n", 2, false), ReduceFailure::InputIsUtf16},
        {"UTF-16 LE whose first line is not ASCII", Widened("//Flugpl", 2, false) + "\xE4\0"s + Widened("ne\r\n" + text, 2, false),
         ReduceFailure::InputIsUtf16},
        {"UTF-16 BE whose first line is empty", Widened("\n" + text, 2, true), ReduceFailure::InputIsUtf16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier result is rewritten for every case, so one case's damage cannot hide behind
        // another's.
        const std::string earlier = m_dir.Write("plans_30%_.txt", "earlier result\r\n");
        const ReduceResult result = Run(c.input);
        // Each wide input must be refused with the failure that names its width, whether or not it
        // has a byte-order mark.
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(ScratchDirectory::Read(earlier), "earlier result\r\n");
    }
}

// Text in UTF-16 (with surrogate pairs) or UTF-32, in either byte order.
std::string Encoded(std::u32string_view text, std::size_t width, bool bigEndian)
{
    std::string bytes;
    // Writes `width` bytes of `value`, lowest byte first for little-endian and highest first for
    // big-endian. Width 1 keeps only the low byte.
    const auto unit = [&](std::uint32_t value) {
        for (std::size_t i = 0; i < width; ++i)
            bytes += static_cast<char>(value >> (8 * (bigEndian ? width - 1 - i : i)));
    };
    for (const char32_t c : text) {
        // U+1F6EB splits into a surrogate pair: 0xF6EB >> 10 = 0x3D gives 0xD83D, and 0xF6EB &
        // 0x3FF = 0x2EB gives 0xDEEB.
        if (width == 2 && c > 0xFFFF) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            // At width 4 every code point is a single unit. At width 1 only its low byte remains,
            // which the trace below relies on.
            unit(c);
        }
    }
    return bytes;
}

TEST(WideEncoding, FindsWideTextWhateverItsFirstLine)
{
    const std::u32string plans = U"AC#1,D-ABCD,10%,WEEK,IFR,x,EDDF\r\nAC#2,D-ABCE,20%,WEEK,VFR,x,EDDM\r\n";
    const std::u32string firstLines[] = {
        U"//FSXDAYS=TRUE\r\n", U"//Flugpl\u00E4ne f\u00FCr M\u00FCnchen\r\n", U"//\u0420\u0435\u0439\u0441\u044B\r\n",
        U"//\u822A\u73ED\u8A08\u5283\u8868\u3067\u3059\u3002\u65E5\u672C\u8A9E\u306E\u30B3\u30E1\u30F3\u30C8\r\n",
        U"\u00E4\u00F6\u00FC\r\n", U"\U0001F6EB\r\n", U"\r\n", U"\n", U"",
    };
    for (const std::u32string& first : firstLines) {
        // Each header line is followed either by two full plans or by one short line, so detection
        // cannot depend on a long tail of ASCII.
        for (const std::u32string& rest : {plans, std::u32string(U"AC#1,X\n")}) {
            for (const bool bigEndian : {false, true}) {
                const std::u32string text = first + rest;
                // The trace shows the text narrowed to one byte per character, which is readable
                // for the ASCII parts.
                SCOPED_TRACE(testing::PrintToString(Encoded(text, 1, false)) + (bigEndian ? " big-endian" : ""));
                EXPECT_EQ(DetectWideEncoding(Encoded(text, 2, bigEndian)), WideEncoding::Utf16);
                EXPECT_EQ(DetectWideEncoding(Encoded(text, 4, bigEndian)), WideEncoding::Utf32);
            }
        }
    }
    // Longer than the sample: only its start is looked at.
    std::u32string longText = U"//\u00C4\r\n";
    // The text is grown to three samples' worth of code points so that the byte cut below falls
    // well inside it.
    while (longText.size() < 3 * WIDE_ENCODING_SAMPLE)
        longText += plans;
    // The cut is in bytes, so the detector sees only a prefix of WIDE_ENCODING_SAMPLE bytes and
    // must decide from that alone.
    EXPECT_EQ(DetectWideEncoding(Encoded(longText, 2, false).substr(0, WIDE_ENCODING_SAMPLE)), WideEncoding::Utf16);
    EXPECT_EQ(DetectWideEncoding(Encoded(longText, 4, true).substr(0, WIDE_ENCODING_SAMPLE)), WideEncoding::Utf32);
}

// A header in any script, as long as it may be, does not hide that a file is
// wide text: the line ends and the plans' ASCII say so.
TEST_F(ReduceRun, RefusesWideTextWhateverTheScriptOfItsHeader)
{
    // The second plan uses "24Hr" in place of WEEK, so the plans' ASCII is not identical line to
    // line.
    const std::u32string plans = U"AC#1,D-ABCD,10%,WEEK,IFR,x,EDDF\r\nAC#2,D-ABCE,20%,24Hr,VFR,x,EDDM\r\n";
    const struct {
        const char* script;
        std::u32string comment;
    } headers[] = {
        {"Latin", U"// Flugpl\u00E4ne f\u00FCr M\u00FCnchen, \u00E9t\u00E9 2026"},
        {"Cyrillic", U"// \u0420\u0430\u0441\u043F\u0438\u0441\u0430\u043D\u0438\u0435\u0440\u0435\u0439\u0441\u043E\u0432"},
        {"Greek", U"//\u03A0\u03C4\u03AE\u03C3\u03B5\u03B9\u03C2\u03B1\u03B5\u03C1\u03BF\u03B4\u03C1\u03BF\u03BC\u03AF\u03BF\u03C5"},
        {"CJK", U"//\u822A\u73ED\u8A08\u5283\u8868\u4E00\u4E2D\u65E5\u672C\u8A9E\u306E\u30B3\u30E1\u30F3\u30C8\u4E00\u4E00"},
        {"Arabic", U"//\u062C\u062F\u0648\u0644\u0627\u0644\u0631\u062D\u0644\u0627\u062A\u0627\u0644\u062C\u0648\u064A\u0629"},
    };
    for (const auto& header : headers) {
        // The count ranges from no header line to 200, so the header may fill the whole sampled
        // prefix.
        for (const std::size_t lines : {0, 1, 29, 60, 200}) {
            std::u32string text;
            for (std::size_t i = 0; i < lines; ++i)
                text += header.comment + U"\r\n";
            text += plans;
            for (const std::size_t width : {2, 4}) {
                for (const bool bigEndian : {false, true}) {
                    for (const bool mark : {false, true}) {
                        SCOPED_TRACE(std::string(header.script) + ", " + std::to_string(lines) + " lines, UTF-"
                                     + std::to_string(8 * width) + (bigEndian ? " BE" : " LE")
                                     + (mark ? " with its mark" : ""));
                        const std::string earlier = m_dir.Write("plans_30%_.txt", "earlier result\r\n");
                        // U+FEFF encoded at the chosen width and byte order becomes that
                        // encoding's byte-order mark.
                        const ReduceResult result = Run(Encoded((mark ? U"\uFEFF" : U"") + text, width, bigEndian));
                        EXPECT_EQ(result.failure, width == 2 ? ReduceFailure::InputIsUtf16 : ReduceFailure::InputIsUtf32);
                        EXPECT_EQ(ScratchDirectory::Read(earlier), "earlier result\r\n");
                    }
                }
            }
        }
    }
}

TEST(WideEncoding, TellsEightBitTextFromWideText)
{
    using namespace std::string_literals;
    const std::string plan = "AC#1,D-ABCD,10%,WEEK,IFR,x,EDDF\r\n";
    const struct {
        std::string bytes;
        WideEncoding encoding;
    } cases[] = {
        {"", WideEncoding::None},
        {plan, WideEncoding::None},
        {"\xEF\xBB\xBF//FSXDAYS=TRUE\r\n" + plan, WideEncoding::None},
        {"//Flugpl\xE4ne\r\n" + plan, WideEncoding::None},
        // NULs here and there, which cut their lines, in every position.
        {"\0AC#1,X\r\n"s, WideEncoding::None},
        {"AC#1,X\0\r\n"s + plan + "A\0C#2\r\n"s + plan, WideEncoding::None},
        {plan + "AC#1,X\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\r\n"s + plan, WideEncoding::None},
        {"A\0B\0\r\n"s + plan + plan + plan, WideEncoding::None},
        {std::string(100, '\0'), WideEncoding::None},
        // UTF-8 headers in other scripts, a NUL or a Ctrl-Z beside a line end.
        {"//\xD0\xA0\xD0\xB5\xD0\xB9\r\n\0"s + plan + "A\0\r\n"s + plan + plan + plan + plan + plan, WideEncoding::None},
        {"//\xE8\x88\xAA\xE7\x8F\xAD\n\0"s + plan + plan + plan + plan + plan + "\0\n"s + plan, WideEncoding::None},
        {plan + "\x1A\0"s + plan, WideEncoding::None},
        // Too short to tell.
        {"A\0"s, WideEncoding::None},
        {"\0\0\0a\0\0\0"s, WideEncoding::None},
        {"\r\0\n\0"s, WideEncoding::Utf16},
        {"a\0\0\0b\0\0\0"s, WideEncoding::Utf32},
        {"\0\0\0a\0\0\0b"s, WideEncoding::Utf32},
        // A byte-order mark alone is enough.
        {"\xFF\xFE"s, WideEncoding::Utf16},
        {"\xFE\xFF"s, WideEncoding::Utf16},
        {"\xFF\xFE\0\0"s, WideEncoding::Utf32},
        {"\0\0\xFE\xFF"s, WideEncoding::Utf32},
    };
    // The bytes are printed on failure because many cases differ only in NULs that would otherwise
    // be invisible.
    for (const auto& c : cases)
        EXPECT_EQ(DetectWideEncoding(c.bytes), c.encoding) << testing::PrintToString(c.bytes);
}

TEST_F(ReduceRun, ReportsHowFarItHasReadAndStopsWhenTold)
{
    std::string input;
    // Each line is 202 bytes (200 plus CR LF), added until the input exceeds three read buffers,
    // so at least three progress reports are expected.
    while (input.size() < 3 * READ_BUFFER_SIZE)
        input += Plan(static_cast<int>(input.size()), 5, 200) + "\r\n";
    const std::string path = m_dir.Write("plans.txt", input);
    const ReduceParameters parameters = MakeReduceParameters("30", "#", "#");

    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    // A null stop flag means the run cannot be stopped. The callback receives bytes read so far
    // and the file's size.
    const ReduceResult whole = ReduceFlightPlanFile(path, parameters, nullptr, RunMode::Write,
                                                    [&](std::uint64_t read, std::uint64_t size) { reports.emplace_back(read, size); });
    ASSERT_TRUE(whole.Succeeded());
    ASSERT_GE(reports.size(), 3u);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        // The size stays constant while bytes read rise strictly with each report and end exactly
        // at the file's size.
        EXPECT_EQ(reports[i].second, input.size());
        EXPECT_LE(reports[i].first, input.size());
        if (i > 0) {
            EXPECT_GT(reports[i].first, reports[i - 1].first);
        }
    }
    EXPECT_EQ(reports.back().first, input.size());

    // Told to stop from its progress, as the window's Abbrechen does.
    const std::string earlier = m_dir.Write("plans_30%_.txt", "earlier result\r\n");
    std::atomic<bool> stop{false};
    const ReduceResult stopped =
        ReduceFlightPlanFile(path, parameters, &stop, RunMode::Write, [&](std::uint64_t, std::uint64_t) { stop = true; });
    EXPECT_EQ(stopped.failure, ReduceFailure::Interrupted);
    // An interrupted run must not replace the output that an earlier run left behind.
    EXPECT_EQ(ScratchDirectory::Read(earlier), "earlier result\r\n");
}

TEST_F(ReduceRun, OverwritesAnEarlierResultAndEmptiesItWhenNothingPasses)
{
    // With airport EDDF the output name ends in "EDDF", so this earlier file is the one the runs
    // below write.
    const std::string output = m_dir.Write("plans_30%_EDDF.txt", "earlier result\r\n");
    ASSERT_TRUE(Run(Plan(1, 5) + ",EDDF\r\n", "30", "EDDF").Succeeded());
    EXPECT_EQ(ScratchDirectory::Read(output), Plan(1, 5) + ",EDDF\r\n");
    // Running again gives the same content, so the output is replaced, not appended to.
    ASSERT_TRUE(Run(Plan(1, 5) + ",EDDF\r\n", "30", "EDDF").Succeeded());
    EXPECT_EQ(ScratchDirectory::Read(output), Plan(1, 5) + ",EDDF\r\n");
    // When no line passes, the output file is still written and is empty.
    ASSERT_TRUE(Run(Plan(1, 5) + ",LOWW\r\n", "30", "EDDF").Succeeded());
    EXPECT_TRUE(std::filesystem::exists(output));
    EXPECT_EQ(ScratchDirectory::Read(output), "");
}

}  // namespace
