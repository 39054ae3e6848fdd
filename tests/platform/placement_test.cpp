#include "placement.h"

#include <gtest/gtest.h>

namespace {

RECT Rect(int left, int top, int right, int bottom)
{
    RECT rect{};
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    return rect;
}

TEST(CentredWithin, CentresOverTheOwnerAndStaysOnTheWorkArea)
{
    // A 1920 by 1080 monitor whose task bar takes the bottom 40 pixels, and a
    // dialog of 300 by 200.
    const RECT work = Rect(0, 0, 1920, 1040);
    const struct {
        const char* name;
        RECT owner;
        RECT work;
        int left;
        int top;
    } cases[] = {
        {"owner in the middle", Rect(560, 240, 1360, 840), work, 810, 440},
        {"owner at the top left", Rect(0, 0, 800, 600), work, 250, 200},
        {"owner half off the left edge", Rect(-700, 100, 100, 700), work, 0, 300},
        {"owner half off the right edge", Rect(1700, 100, 2500, 700), work, 1620, 300},
        {"owner over the task bar", Rect(600, 900, 1400, 1500), work, 850, 840},
        {"owner above the top edge", Rect(600, -500, 1400, 100), work, 850, 0},
        {"second monitor to the left", Rect(-1500, 200, -700, 800), Rect(-1920, 0, 0, 1080), -1250, 400},
        {"work area smaller than the dialog", Rect(0, 0, 800, 600), Rect(0, 0, 200, 100), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT placed = CentredWithin(c.owner, 300, 200, c.work);
        EXPECT_EQ(placed.left, c.left);
        EXPECT_EQ(placed.top, c.top);
        EXPECT_EQ(placed.right - placed.left, 300);
        EXPECT_EQ(placed.bottom - placed.top, 200);
    }
}

// The dialog "Parameter" lists its labels before its fields and out of
// their order; each field is still named by the label on its row.
TEST(NamingLabel, TheNearestLabelLeftOfTheFieldOnItsRow)
{
    const std::vector<RECT> labels = {Rect(24, 18, 92, 26), Rect(25, 65, 105, 76), Rect(25, 41, 102, 52)};
    const struct {
        const char* name;
        RECT field;
        int label;
    } cases[] = {
        {"percentage", Rect(108, 17, 136, 29), 0},
        {"airport", Rect(108, 40, 136, 52), 2},
        {"type list", Rect(109, 63, 154, 74), 1},
        {"button below them all", Rect(35, 92, 85, 106), -1},
        {"field left of the labels", Rect(0, 17, 20, 29), -1},
        {"field that only touches a row", Rect(108, 26, 136, 40), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamingLabel(labels, c.field), c.label) << c.name;
    // Of two labels on the row, the one next to the field.
    EXPECT_EQ(NamingLabel({Rect(0, 0, 40, 10), Rect(50, 0, 90, 10)}, Rect(100, 0, 140, 10)), 1);
}

TEST(NameFromLabel, DropsTheSpacesAndColonThatLeadToTheField)
{
    EXPECT_EQ(NameFromLabel("Display Percentage : "), "Display Percentage");
    EXPECT_EQ(NameFromLabel("Type (IFR / VFR) : "), "Type (IFR / VFR)");
    EXPECT_EQ(NameFromLabel("Name"), "Name");
    EXPECT_EQ(NameFromLabel(" : "), "");
}

}  // namespace
