// The fast path's line stepping, vectorised and plain, against a model that
// walks the lines one by one: the same lines stepped over, wherever the
// needle, the LFs and the long lines fall against the blocks it reads.
#include "byte_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

LineRun Model(std::string_view text, std::string_view needle, std::size_t longest)
{
    const std::size_t hit = text.find(needle);
    LineRun run;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos && lf < hit; lf = text.find('\n', lf + 1)) {
        if (lf - run.length > longest)
            return {run.count, run.length, true};
        ++run.count;
        run.length = lf + 1;
    }
    run.stopped = hit != std::string_view::npos;
    return run;
}

void ExpectLikeModel(std::string_view text, std::string_view needle, std::size_t longest, const std::string& what)
{
    const LineRun expected = Model(text, needle, longest);
    for (const auto& [name, step] :
         {std::pair{"vectorised", &StepOverLinesWithout}, std::pair{"plain", &StepOverLinesWithoutPlain}}) {
        const LineRun run = step(text, needle, longest);
        ASSERT_TRUE(run.count == expected.count && run.length == expected.length && run.stopped == expected.stopped)
            << name << ", " << what << ": " << run.count << " lines, " << run.length << " bytes, stopped "
            << run.stopped << "; expected " << expected.count << ", " << expected.length << ", " << expected.stopped;
    }
}

TEST(StepOverLinesWithout, StopsWhereTheModelDoesWhereverTheNeedleStands)
{
    // Short lines, then the needle moved over every offset of the blocks it
    // is read in, up to the text's end, where it is cut off.
    const std::string lines = "AC#1,5%,IFR,LOWW\r\nAC#2,7%,VFR,EDDM\n\nAC#3,9%,IFR,LSZH\r\n";
    for (const std::string needle : {"EDDF", "F", "IFR,EDDF", "\nEDDF"}) {
        for (std::size_t lead = 0; lead < 200; ++lead) {
            const std::string filler = lines + std::string(lead % 70, 'x') + "\n" + std::string(lead, '-');
            std::string text = filler + needle + ",rest\n" + lines;
            ExpectLikeModel(text, needle, 4094, "needle \"" + needle + "\" after " + std::to_string(lead));
            text = filler + needle;
            for (std::size_t cut = 0; cut <= needle.size(); ++cut)
                ExpectLikeModel(std::string_view(text).substr(0, text.size() - cut), needle, 4094,
                                "the text's end " + std::to_string(cut) + " bytes into \"" + needle + "\" after "
                                    + std::to_string(lead));
        }
    }
}

TEST(StepOverLinesWithout, StopsBeforeEveryLineTooLongForOnePiece)
{
    // Lines around the limit and around the stretch the vectorised path
    // checks, at every alignment.
    for (const std::size_t length : {2046u, 2047u, 2048u, 2100u, 4093u, 4094u, 4095u, 4096u, 9000u}) {
        for (std::size_t lead = 0; lead < 40; ++lead) {
            const std::string text = std::string(lead, 's') + "\n" + std::string(length, 'L') + "\nshort\n"
                                   + std::string(3000, 'm') + "\nEDDF\n";
            const std::string what = "a line of " + std::to_string(length) + " after " + std::to_string(lead);
            ExpectLikeModel(text, "EDDF", 4094, what);
            ExpectLikeModel(text, "EDDF", 100, what + ", limit 100");
        }
    }
}

TEST(StepOverLinesWithout, MatchesTheModelOnRandomText)
{
    // The needle is rare, as in a real file, so that most texts are read far.
    std::mt19937 random(7);
    const std::string alphabet("EDIR,%\r\n\n\0x", 11);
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
        ExpectLikeModel(text, needle, 4094, "round " + std::to_string(round));
    }
}

}  // namespace
