// Every scanner must find exactly what a byte-by-byte look finds, wherever a
// line end or the needle stands against its blocks.
#include "line_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::size_t> ReferenceLineEnds(std::string_view text, std::size_t base)
{
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n')
            ends.push_back(base + at);
    }
    return ends;
}

std::size_t ReferenceNeedle(std::string_view text, std::string_view needle, std::size_t from)
{
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text.substr(at).starts_with(needle))
            return at;
    }
    return std::string_view::npos;
}

std::vector<std::size_t> LineEnds(const LineScanner& scanner, std::string_view text, std::size_t base)
{
    std::vector<std::size_t> ends(text.size());
    ends.resize(scanner.indexLineEnds(text, base, ends.data()));
    return ends;
}

// Checks every scanner over `text` with each needle, from every offset.
void ExpectAllScannersAgree(const std::string& text, const std::string& name)
{
    // A text of its own, so that a scanner reading past its end is caught by
    // the sanitizers.
    const std::vector<char> owned(text.begin(), text.end());
    const std::string_view view(owned.data(), owned.size());
    static const std::string kNeedles[] = {"EDDF", "#", "IFR", "F/", "LONGNEEDLE12345678"};
    for (const LineScanner& scanner : LineScanners()) {
        ASSERT_EQ(LineEnds(scanner, view, 7), ReferenceLineEnds(view, 7)) << name << ", " << scanner.name << " scanner";
        for (const std::string& needle : kNeedles) {
            // Each offset near the text's ends, and every fifth between: the
            // needle's own offset moves through the blocks case by case.
            for (std::size_t from = 0; from <= view.size(); from += from < 4 || from + 4 > view.size() ? 1 : 5) {
                ASSERT_EQ(scanner.findNeedle(view, needle, from), ReferenceNeedle(view, needle, from))
                    << name << ", needle \"" << needle << "\", from " << from << ", " << scanner.name << " scanner";
            }
        }
    }
}

TEST(LineScanners, FindWhatStandsAtEveryOffsetOfTheirBlocks)
{
    const std::string filler(200, 'x');
    const struct {
        const char* name;
        std::string piece;
    } pieces[] = {
        {"an LF", "\n"},
        {"the needle", "EDDF"},
        {"the needle's first byte", "E"},
        {"the needle's ends without its middle", "EXXF"},
        {"a needle across a line end", "ED\nDF"},
    };
    for (const auto& piece : pieces) {
        for (std::size_t at = 0; at + piece.piece.size() <= filler.size(); ++at) {
            std::string text = filler;
            text.replace(at, piece.piece.size(), piece.piece);
            ExpectAllScannersAgree(text, std::string(piece.name) + " at " + std::to_string(at));
            // The same at the text's very end.
            ExpectAllScannersAgree(text.substr(0, at + piece.piece.size()),
                                   std::string(piece.name) + " ending the text at " + std::to_string(at));
        }
    }
}

TEST(LineScanners, AgreeOnRandomText)
{
    std::mt19937 random(23);
    const std::string alphabet = "\n\n/EDF#IRx";
    for (int round = 0; round < 300; ++round) {
        std::string text(random() % 300, ' ');
        for (char& byte : text)
            byte = alphabet[random() % alphabet.size()];
        ExpectAllScannersAgree(text, "round " + std::to_string(round));
    }
}

TEST(LineScanners, IndexEveryLineEndOfABusyText)
{
    // More line ends than blocks: a block holds many.
    std::string text;
    for (int line = 0; line < 1000; ++line)
        text += std::string(static_cast<std::size_t>(line % 5), 'a') + "\n";
    for (const LineScanner& scanner : LineScanners())
        EXPECT_EQ(LineEnds(scanner, text, 0), ReferenceLineEnds(text, 0)) << scanner.name << " scanner";
}

}  // namespace
