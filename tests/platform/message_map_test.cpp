#include "message_map.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Base : public CCmdTarget {
public:
    std::string calls;
    void OnFirst() { calls += "base-first "; }
    void OnSecond() { calls += "base-second "; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Base, CCmdTarget)
    ON_COMMAND(1, &Base::OnFirst)
    ON_COMMAND(2, &Base::OnSecond)
END_MESSAGE_MAP()

class Derived : public Base {
public:
    void OnFirst() { calls += "derived-first "; }
    void OnPaint() { calls += "paint "; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Derived, Base)
    ON_WM_PAINT()
    ON_COMMAND(1, &Derived::OnFirst)
END_MESSAGE_MAP()

TEST(MessageMap, DerivedEntriesWinAndTheRestFallToTheBase)
{
    Derived target;
    EXPECT_TRUE(target.OnCmdMsg(WM_COMMAND, 1));
    EXPECT_TRUE(target.OnCmdMsg(WM_COMMAND, 2));
    EXPECT_TRUE(target.OnCmdMsg(WM_PAINT, 0));
    EXPECT_FALSE(target.OnCmdMsg(WM_COMMAND, 3));
    EXPECT_FALSE(target.OnCmdMsg(WM_CLOSE, 0));
    EXPECT_EQ(target.calls, "derived-first base-second paint ");

    Base base;
    EXPECT_TRUE(base.OnCmdMsg(WM_COMMAND, 1));
    EXPECT_FALSE(base.OnCmdMsg(WM_PAINT, 0));
    EXPECT_EQ(base.calls, "base-first ");
}

TEST(MessageMap, OnlyMenusAcceleratorsAndClicksCarryCommands)
{
    constexpr LPARAM kControl = 0x1234;
    const struct {
        const char* name;
        WPARAM wParam;
        LPARAM lParam;
        UINT command;
    } cases[] = {
        {"a menu item", 40001, 0, 40001},
        {"an accelerator", (1u << 16) | 40001, 0, 40001},
        {"a button's click", 1, kControl, 1},
        {"a list box's selection change", (1u << 16) | 1000, kControl, 0},
        {"an edit control's change", (0x300u << 16) | 1, kControl, 0},
        {"an edit control losing the focus", (0x200u << 16) | 2, kControl, 0},
        {"an unknown source without a control", (5u << 16) | 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommandOf(c.wParam, c.lParam), c.command);
    }
}

}  // namespace
