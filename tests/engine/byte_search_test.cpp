// The fast path's line stepping, on every scan path this processor runs,
// against the plainest model: the text split at each LF, each line searched
// on its own. Wherever the needle, the comment lines and the LFs fall against
// the blocks the vectorised paths read, the same lines must be stepped over.
#include "byte_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

const char* NameOf(ScanPath path)
{
    switch (path) {
    case ScanPath::Plain:
        return "Plain";
    case ScanPath::Sse2:
        return "Sse2";
    case ScanPath::Avx2:
        return "Avx2";
    }
    return "?";
}

LineRun Model(std::string_view text, std::string_view needle)
{
    LineRun run;
    for (std::size_t start = 0;;) {
        const std::size_t lf = text.find('\n', start);
        const std::string_view line = text.substr(start, lf == std::string_view::npos ? lf : lf - start);
        // A needle that holds an LF may start at the line's own LF.
        if (text.substr(start).find(needle) <= line.size() || line.starts_with("//"))
            return {run.count, start, true};
        if (lf == std::string_view::npos)
            return run;
        ++run.count;
        run.length = start = lf + 1;
    }
}

class StepOverLinesWithoutTest : public testing::TestWithParam<ScanPath> {
protected:
    void SetUp() override
    {
        if (!UseScanPath(GetParam()))
            GTEST_SKIP() << "this processor cannot run the path";
    }
    void TearDown() override { UseScanPath(BestScanPath()); }

    static void ExpectLikeModel(std::string_view text, std::string_view needle, const std::string& what)
    {
        const LineRun expected = Model(text, needle);
        const LineRun run = StepOverLinesWithout(text, needle);
        ASSERT_TRUE(run.count == expected.count && run.length == expected.length && run.stopped == expected.stopped)
            << what << ": " << run.count << " lines, " << run.length << " bytes, stopped " << run.stopped
            << "; expected " << expected.count << ", " << expected.length << ", " << expected.stopped;
    }
};

TEST_P(StepOverLinesWithoutTest, StopsWhereTheModelDoesWhereverTheNeedleStands)
{
    // Short lines, then the needle moved over every offset of the blocks it
    // is read in, up to the text's end, where it is cut off.
    const std::string lines = "AC#1,5%,IFR,LOWW\r\nAC#2,7%,VFR,EDDM\n\nAC#3,9%,IFR,0/08:00,@0/09:00\r\n";
    for (const std::string needle : {"EDDF", "F", "IFR,EDDF", "\nEDDF", "//"}) {
        for (std::size_t lead = 0; lead < 260; ++lead) {
            const std::string filler = lines + std::string(lead % 70, 'x') + "\n" + std::string(lead, '-');
            std::string text = filler + needle + ",rest\n" + lines;
            ExpectLikeModel(text, needle, "needle \"" + needle + "\" after " + std::to_string(lead));
            text = filler + needle;
            for (std::size_t cut = 0; cut <= needle.size(); ++cut)
                ExpectLikeModel(std::string_view(text).substr(0, text.size() - cut), needle,
                                "the text's end " + std::to_string(cut) + " bytes into \"" + needle + "\" after "
                                    + std::to_string(lead));
        }
    }
}

TEST_P(StepOverLinesWithoutTest, StopsAtCommentLinesOnly)
{
    // "//" at a line's start stops the stepping, also as the text's first
    // bytes; inside a line, or cut to one slash, it does not.
    for (const std::string comment : {"//FSXDAYS=TRUE", "//", "/", "x//", "/ /"}) {
        for (std::size_t lead = 0; lead < 70; ++lead) {
            const std::string before = std::string(lead, 'p') + "\n" + std::string(lead % 5, 'q') + "\r\n";
            ExpectLikeModel(before + comment + "\nAC#1,5%\nEDDF\n", "EDDF", "\"" + comment + "\" after " + std::to_string(lead));
            ExpectLikeModel(comment + "\n" + before + "EDDF", "EDDF", "\"" + comment + "\" first, then " + std::to_string(lead));
        }
    }
}

TEST_P(StepOverLinesWithoutTest, StepsOverLongLinesWhole)
{
    for (const std::size_t length : {2047u, 2048u, 4095u, 4096u, 5000u, 9000u}) {
        for (std::size_t lead = 0; lead < 40; ++lead) {
            const std::string text = std::string(lead, 's') + "\n" + std::string(length, 'L') + "\nshort\n"
                                   + std::string(3000, 'm') + "\nEDDF\n";
            ExpectLikeModel(text, "EDDF", "a line of " + std::to_string(length) + " after " + std::to_string(lead));
        }
    }
}

TEST_P(StepOverLinesWithoutTest, MatchesTheModelOnRandomText)
{
    // The needle is rare, as in a real file, so that most texts are read far.
    std::mt19937 random(7);
    const std::string alphabet("EDIR,%/\r\n\n\0x", 12);
    for (int round = 0; round < 300; ++round) {
        const std::string needle = round % 2 ? "EDDF" : "F";
        std::string text;
        const std::size_t size = random() % 20'000;
        while (text.size() < size) {
            const auto kind = random() % 1000;
            if (kind < 20)
                text += std::string(1000 + random() % 4000, 'x');
            else if (kind < 22)
                text += needle;
            else
                text += alphabet[random() % alphabet.size()];
        }
        ExpectLikeModel(text, needle, "round " + std::to_string(round));
    }
}

TEST(FindLineEndOrNul, FindsTheFirstOfEitherOnEveryPath)
{
    for (const ScanPath path : {ScanPath::Plain, ScanPath::Sse2, ScanPath::Avx2}) {
        if (!UseScanPath(path))
            continue;
        for (std::size_t at = 0; at < 70; ++at) {
            for (const char end : {'\n', '\0'}) {
                std::string text(80, 'x');
                text[at] = end;
                text[at + 3] = '\n';
                ASSERT_EQ(FindLineEndOrNul(text), at) << NameOf(path) << ", at " << at;
                ASSERT_EQ(FindLineEndOrNul(std::string_view(text).substr(0, at)), std::string_view::npos);
            }
        }
    }
    UseScanPath(BestScanPath());
}

INSTANTIATE_TEST_SUITE_P(EveryScanPath, StepOverLinesWithoutTest,
                         testing::Values(ScanPath::Plain, ScanPath::Sse2, ScanPath::Avx2),
                         [](const testing::TestParamInfo<ScanPath>& info) { return NameOf(info.param); });

}  // namespace
