#include "text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character is 10 pixels wide, whatever its encoding's length.
int Width(std::string_view text)
{
    int characters = 0;
    for (const char byte : text)
        characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return characters * 10;
}

TEST(ShortenPathToWidth, FoldersGiveWayInTheMiddleAndTheNameStaysWhole)
{
    const std::string fs9 = "C:\\Program Files (x86)\\Microsoft Games\\Flight Simulator 9\\Addon Scenery\\World\\scenery"
                            "\\Flightplans_Lufthansa_30%_EDDF_IFR.txt in current directory";
    const struct {
        const char* name;
        std::string text;
        int width;
        std::string shown;
    } cases[] = {
        {"fits", "C:\\Traffic\\plans_30%_.txt", 300, "C:\\Traffic\\plans_30%_.txt"},
        {"fits exactly", "C:\\Traffic\\plans_30%_.txt", 250, "C:\\Traffic\\plans_30%_.txt"},
        {"one character too wide", "C:\\Traffic\\plans_30%_.txt", 240, "C:\\Traff\xE2\x80\xA6\\plans_30%_.txt"},
        {"the FS9 folder", fs9, 1000,
         "C:\\Program Files (x86)\\Microsoft Games\\\xE2\x80\xA6\\Flightplans_Lufthansa_30%_EDDF_IFR.txt in current directory"},
        {"only the name fits", fs9, 610, "\xE2\x80\xA6\\Flightplans_Lufthansa_30%_EDDF_IFR.txt in current directory"},
        {"not even the name fits", fs9, 100, "\xE2\x80\xA6\\Flightplans_Lufthansa_30%_EDDF_IFR.txt in current directory"},
        {"Unix folders", "/home/pilot/traffic/plans_30%_.txt", 250, "/home/pil\xE2\x80\xA6/plans_30%_.txt"},
        {"no folder to give", "plans_30%_EDDF_IFR.txt in current directory", 100,
         "plans_30%_EDDF_IFR.txt in current directory"},
        {"a character before the cut", "/Verkehrspl\xC3\xA4ne/\xC3\xA4\xC3\xA4/plans.txt", 230,
         "/Verkehrspl\xC3\xA4\xE2\x80\xA6/plans.txt"},
        {"a character across the cut is not split", "/Verkehrspl\xC3\xA4ne/\xC3\xA4\xC3\xA4/plans.txt", 220,
         "/Verkehrspl\xE2\x80\xA6/plans.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortenPathToWidth(c.text, c.width, Width), c.shown);
    }
}

using Lines = std::vector<std::string>;

TEST(WrapToWidth, BreaksAtBlanksAndInsideWordsTooWideAlone)
{
    const std::string reason = "big.txt: is UTF-16 text; save it as ANSI or UTF-8 first";
    const struct {
        const char* name;
        std::string text;
        int width;
        Lines lines;
    } cases[] = {
        {"fits", reason, 1000, {reason}},
        {"at blanks", reason, 200, {"big.txt: is UTF-16", "text; save it as", "ANSI or UTF-8 first"}},
        {"a word as wide as the line", "abcde fghij", 50, {"abcde", "fghij"}},
        {"a word too wide alone", "ab cdefghijklmno pq", 50, {"ab", "cdefg", "hijkl", "mno", "pq"}},
        {"blanks at a break go", "abc    def", 50, {"abc", "def"}},
        {"characters stay whole", "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84", 30,
         {"\xC3\x84\xC3\x84\xC3\x84", "\xC3\x84\xC3\x84"}},
        {"narrower than one character", "abc", 5, {"a", "b", "c"}},
        {"empty", "", 50, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrapToWidth(c.text, c.width, Width), c.lines);
    }
}

// The result's path on the success screen: whole when it fits; else the
// folder shortened on a line of its own, and the file's name whole on the
// lines after it, as long as it is.
TEST(LayOutPath, KeepsTheNameWholeAndShortensOnlyTheFolder)
{
    const std::string suffix = " in current directory";
    const std::string longName = "Flightplans_Lufthansa_Summer2026_complete_weekly_30%_.txt";
    const std::string veryLongName = std::string(115, 'F') + "_30%_.txt";
    const struct {
        const char* name;
        std::string text;
        Lines lines;
    } cases[] = {
        {"short", "C:\\Fs9\\p_30%_.txt" + suffix, {"C:\\Fs9\\p_30%_.txt" + suffix}},
        {"long", "C:\\Traffic\\" + longName + suffix,
         {"C:\\Traffic\\", "Flightplans_Lufthansa_Summer2026_complet", "e_weekly_30%_.txt in current directory"}},
        {"very long", "/home/pilot/" + veryLongName + suffix,
         {"/home/pilot/", std::string(40, 'F'), std::string(40, 'F'), std::string(35, 'F') + "_30%_",
          ".txt in current directory"}},
        {"deep folder", "C:\\Program Files (x86)\\Microsoft Games\\Flight Simulator 9\\Traffic\\plans.txt" + suffix,
         {"C:\\Program Files (x86)\\Microsoft Games\xE2\x80\xA6\\", "plans.txt in current directory"}},
        {"no folder", longName + suffix, {"Flightplans_Lufthansa_Summer2026_complet", "e_weekly_30%_.txt in current directory"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines lines = LayOutPath(c.text, 400, Width);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines)
            EXPECT_LE(Width(line), 400) << line;
    }
}

}  // namespace
