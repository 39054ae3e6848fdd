#include "path_ellipsis.h"

#include <gtest/gtest.h>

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

}  // namespace
