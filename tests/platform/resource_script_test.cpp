#include "constants.h"
#include "resource_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::optional<std::string> ReadResourceFile(const std::string& name)
{
    std::ifstream file(std::string(ORVANTA_RESOURCE_FOLDER) + "/" + name);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The program's script as the build writes it, with the files it names.
ResourceScript ProgramScript()
{
    std::ifstream file(ORVANTA_RESOURCE_SCRIPT);
    std::ostringstream text;
    text << file.rdbuf();
    const ResourceScriptResult result = ParseResourceScript("orvanta.rc", text.str(), ReadResourceFile);
    EXPECT_EQ(result.error, "");
    return result.script;
}

TEST(ProgramResources, MenuHasTheThreePlainCommands)
{
    const ResourceScript script = ProgramScript();
    ASSERT_EQ(script.menus.count(101), 1u);
    const MenuResource& menu = script.menus.at(101);
    ASSERT_EQ(menu.items.size(), 3u);
    const std::pair<const char*, UINT> expected[] = {{"&Start", 40001}, {"&Info", 40002}, {"&Close", 40003}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(menu.items[i].text, expected[i].first);
        EXPECT_EQ(menu.items[i].id, expected[i].second);
    }
}

TEST(ProgramResources, ParameterDialogTemplate)
{
    const ResourceScript script = ProgramScript();
    ASSERT_EQ(script.dialogs.count(102), 1u);
    const DialogResource& dialog = script.dialogs.at(102);
    EXPECT_EQ(dialog.caption, "Parameter");
    EXPECT_EQ(dialog.fontPointSize, 8);
    EXPECT_EQ(dialog.fontFace, "MS Sans Serif");
    EXPECT_EQ(std::make_tuple(dialog.x, dialog.y, dialog.cx, dialog.cy), std::make_tuple(0, 0, 185, 131));
    EXPECT_EQ(dialog.style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);

    const DWORD child = WS_CHILD | WS_VISIBLE;
    const struct {
        const char* className;
        const char* text;
        int id, x, y, cx, cy;
        DWORD style;
    } expected[] = {
        {"BUTTON", "OK", 1, 35, 92, 50, 14, child | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {"BUTTON", "Abbrechen", 2, 101, 92, 50, 14, child | BS_PUSHBUTTON | WS_TABSTOP},
        {"STATIC", "Display Percentage : ", -1, 24, 18, 68, 8, child | SS_LEFT | WS_GROUP},
        {"STATIC", "Type (IFR / VFR) : ", -1, 25, 65, 80, 11, child | SS_LEFT | WS_GROUP},
        {"STATIC", "Airport (ICAO Code) : ", -1, 25, 41, 77, 11, child | SS_LEFT | WS_GROUP},
        {"LISTBOX", "", 1000, 109, 63, 45, 11,
         child | LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
        {"EDIT", "", 1002, 108, 17, 28, 12, child | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {"EDIT", "", 1003, 108, 40, 28, 12, child | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    };
    ASSERT_EQ(dialog.controls.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(testing::Message() << "control " << i);
        const DialogControlResource& control = dialog.controls[i];
        EXPECT_EQ(control.className, expected[i].className);
        EXPECT_EQ(control.text, expected[i].text);
        EXPECT_EQ(control.id, expected[i].id);
        EXPECT_EQ(std::make_tuple(control.x, control.y, control.cx, control.cy),
                  std::make_tuple(expected[i].x, expected[i].y, expected[i].cx, expected[i].cy));
        EXPECT_EQ(control.style, expected[i].style);
    }
}

// The version record, which only Windows shows, is checked in the built
// executable (tests/windows/check_executable.sh).
TEST(ProgramResources, Icon)
{
    const ResourceScript script = ProgramScript();
    EXPECT_EQ(script.icons.at(103), "orvanta.ico");
}

ResourceScriptResult Parse(const char* text)
{
    const ReadInclude header = [](const std::string& name) -> std::optional<std::string> {
        if (name == "ids.h")
            return "#define IDM_OPEN 0x10L\n#if SOMETHING\n";
        return std::nullopt;
    };
    return ParseResourceScript("app.rc", text, header);
}

TEST(ResourceScriptReader, TakesDefinesInOrderAndSkipsSystemHeaders)
{
    const ResourceScriptResult result = Parse("#include \"afxres.h\"\n#define IDM_OPEN 0x10L\n"
                                              "1 MENU\nBEGIN\n  MENUITEM \"&Open\", IDM_OPEN\nEND\n");
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.script.menus.at(1).items.at(0).id, 16u);
    EXPECT_EQ(Parse("1 MENU\nBEGIN\n  MENUITEM \"&Open\", IDM_OPEN\nEND\n#define IDM_OPEN 16\n").error,
              "app.rc, line 3: unknown name IDM_OPEN");
}

// Whatever windres reads otherwise, or reads at all where this reader would
// not, is refused with the file, the line and the reason.
TEST(ResourceScriptReader, RefusesWhatItDoesNotReadAsWindresDoes)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"#define IDM_A 5-3", "app.rc, line 1: #define IDM_A must be one number"},
        {"#define IDM_A 4 2", "app.rc, line 1: #define IDM_A must be one number"},
        {"#define IDM_A 0x1G", "app.rc, line 1: #define IDM_A must be one number"},
        {"1 MENU\nBEGIN\n  MENUITEM \"&A\\x41\", 1\nEND", "app.rc, line 3: escape sequences in strings are not supported"},
        {"#if 0\n#endif", "app.rc, line 1: #if is not supported"},
        {"\n#ifdef IDM_A", "app.rc, line 2: #ifdef is not supported"},
        {"#include <windows.h>", "app.rc, line 1: #include takes one file name in double quotes"},
        {"#include \"ids.h\"", "ids.h, line 2: #if is not supported"},
        {"1 MENU\nBEGIN\n  MENUITEM \"&Open, 1\nEND", "app.rc, line 3: unterminated string"},
        {"/* a comment\nwithout end", "app.rc, line 1: unterminated comment"},
        {"1 MENU\nBEGIN\n  MENUITEM \"&Open\", (1 + 2)\nEND", "app.rc, line 3: unexpected character ("},
        {"1 MENU\n{\n}", "app.rc, line 2: unexpected character {"},
        {"1 MENU\nBEGIN\n  POPUP \"&File\"\nEND", "app.rc, line 3: expected MENUITEM or END before POPUP"},
        {"1 MENU\nBEGIN\n  MENUITEM \"&Open\", IDM_MISSING\nEND", "app.rc, line 3: unknown name IDM_MISSING"},
        {"1 MENU\nBEGIN\n  MENUITEM \"&Open\", 1\n", "app.rc, line 3: expected MENUITEM or END before end of script"},
        {"1 BITMAP \"a.bmp\"", "app.rc, line 1: unsupported resource type BITMAP"},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\nEND", "app.rc, line 1: unsupported resource type DIALOGEX"},
        {"1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | NOT WS_BORDER\nBEGIN\nEND", "app.rc, line 2: unknown name NOT"},
        {"1 DIALOG 0, 0, 10, 10\nMENU 2\nBEGIN\nEND", "app.rc, line 2: unsupported dialog option MENU"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  COMBOBOX 5, 1, 1, 1, 1\nEND", "app.rc, line 3: unsupported control COMBOBOX"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  EDITTEXT 5, 1, 1, 1, 1, ES_LEFT, 0\nEND",
         "app.rc, line 3: unsupported control ,"},
        {"1 VERSIONINFO\nFILEVERSION 1\n", "app.rc, line 2: expected BEGIN before end of script"},
        {"1 VERSIONINFO\nBEGIN\n  BLOCK \"x\"\n  BEGIN\nEND", "app.rc, line 5: expected END before end of script"},
        {"1 VERSIONINFO\nBEGIN\nEND\n2 ICON", "app.rc, line 4: expected a string before end of script"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse(c.text).error, c.error);
    }
}

}  // namespace
