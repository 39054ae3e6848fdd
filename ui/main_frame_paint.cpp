// What the main window paints for each screen, and tells screen readers.
#include "main_frame.h"

#include <span>
#include <string>

namespace {

constexpr COLORREF kBaseGrey = RGB(204, 204, 204);
constexpr COLORREF kParameterBlue = RGB(0, 0, 255);
constexpr COLORREF kInformationAmber = RGB(181, 118, 0);

constexpr const char* kCreditLine = "Orvanta team, 12/2026";
// What the result's path and the failure's reason leave free at the client
// area's right edge.
constexpr int kResultMargin = 10;

// Centred texts are placed relative to the middle of the client area; one
// below the text before it (a filled one, which may take several lines),
// under that text's last line.
enum class Origin { TopLeft, Centre, BelowPrevious };
enum class Face { Large, Small };

// What a text of a screen holds: itself, or what the last run left.
enum class Filling { Fixed, ResultName, FailureReason, PlanCount };

// One text of a screen.
struct ScreenText {
    Origin origin;
    int x;
    int y;
    Face face;
    const char* text;
    Filling filling = Filling::Fixed;
};

constexpr ScreenText kWelcome[] = {
    {Origin::TopLeft, 50, 50, Face::Large, "Orvanta, Vs. 2.0"},
    {Origin::Centre, -300, -120, Face::Small, "In order to reduce a flightplans file, <Orvanta.exe>"},
    {Origin::Centre, -300, -80, Face::Small, "needs access to that file in TTools format."},
    {Origin::Centre, -300, 0, Face::Small, "The result of the reduction is written to a text file with the"},
    {Origin::Centre, -300, 40, Face::Small, "changed parameters in its name."},
};

constexpr ScreenText kChooseFile[] = {
    {Origin::TopLeft, 50, 50, Face::Small, "Choose the Flightplans file:"},
};

constexpr ScreenText kDone[] = {
    {Origin::TopLeft, 50, 50, Face::Large, "Orvanta:"},
    {Origin::Centre, -260, -60, Face::Small, "Reducing successfully performed and written to file "},
    {Origin::Centre, -260, -20, Face::Small, nullptr, Filling::ResultName},
    {Origin::BelowPrevious, 0, 0, Face::Small, nullptr, Filling::PlanCount},
};

constexpr ScreenText kFailed[] = {
    {Origin::TopLeft, 50, 50, Face::Large, "Orvanta:"},
    {Origin::Centre, -180, -60, Face::Small, "Reducing could not be performed!"},
    {Origin::Centre, -180, -20, Face::Small, nullptr, Filling::FailureReason},
};

constexpr ScreenText kInformation[] = {
    {Origin::Centre, -320, -260, Face::Large, "INFO:"},
    {Origin::Centre, -320, -200, Face::Small, "The program <Orvanta.exe> reads each flightplan within a textfile"},
    {Origin::Centre, -320, -160, Face::Small, "with flightplans in TTools format and writes a new textfile containing"},
    {Origin::Centre, -320, -120, Face::Small, "all those flightplans that fulfill the conditions selected in the Dialog"},
    {Origin::Centre, -320, -80, Face::Small, "screen of the program. The following selections are available:"},
    {Origin::Centre, -320, -40, Face::Small, "1. The percentage of traffic display in FS9,"},
    {Origin::Centre, -320, 0, Face::Small, "2. The ICAO airport code wanted to be found in the reduced flightplans file,"},
    {Origin::Centre, -320, 40, Face::Small, "3. The flight type wanted to remain in the reduced flightplans file."},
    {Origin::Centre, -320, 80, Face::Small, "If all airports and/or both types of flight should remain in the reduced"},
    {Origin::Centre, -320, 120, Face::Small, "file, select '#' in the dialog."},
    {Origin::Centre, -320, 160, Face::Small, "The reduced file is named according to the filter properties and overwrites"},
    {Origin::Centre, -320, 200, Face::Small, "a file with the same name."},
};

// The texts of a screen, none for one that paints none.
std::span<const ScreenText> TextsOf(int screen)
{
    switch (screen) {
    case SCREEN_WELCOME:
        return kWelcome;
    case SCREEN_CHOOSE_FILE:
        return kChooseFile;
    case SCREEN_DONE:
        return kDone;
    case SCREEN_FAILED:
        return kFailed;
    case SCREEN_INFO:
        return kInformation;
    default:
        return {};
    }
}

std::string TextOf(const ScreenText& line)
{
    switch (line.filling) {
    case Filling::ResultName:
        return g_outputFileName + " in current directory";
    case Filling::FailureReason:
        return g_failureReason;
    case Filling::PlanCount:
        return std::to_string(g_plansKept) + " of " + std::to_string(g_plansRead)
             + (g_plansRead == 1 ? " flight plan kept" : " flight plans kept");
    case Filling::Fixed:
        break;
    }
    return line.text;
}

}  // namespace

void CMainFrame::OnPaint()
{
    CPaintDC dc(this);
    dc.FillSolidRect(m_rectBackground, kBaseGrey);
    GetClientRect(&m_rectClient);
    m_cxClient = m_rectClient.right;
    m_cyClient = m_rectClient.bottom;
    CFont* defaultFont = dc.SelectObject(&m_fontLarge);

    const auto paint = [&](std::span<const ScreenText> texts) {
        int previousX = 0;
        int previousBottom = 0;
        for (const ScreenText& line : texts) {
            dc.SelectObject(line.face == Face::Large ? &m_fontLarge : &m_fontSmall);
            int x = line.x;
            int y = line.y;
            if (line.origin == Origin::Centre) {
                x += m_cxClient / 2;
                y += m_cyClient / 2;
            } else if (line.origin == Origin::BelowPrevious) {
                x += previousX;
                y += previousBottom;
            }
            previousX = x;
            if (line.filling == Filling::Fixed) {
                dc.TextOut(x, y, line.text);
            } else {
                // Nothing of a long name or reason may run past the window's
                // edge: it goes on on the next lines, and a deep folder gives
                // way in the middle so that the file's name stays whole.
                previousBottom = y + dc.DrawText(TextOf(line).c_str(), CRect(x, y, m_cxClient - kResultMargin, m_cyClient),
                                                 DT_WORDBREAK | DT_NOPREFIX
                                                     | (line.filling == Filling::ResultName ? DT_PATH_ELLIPSIS : 0));
            }
        }
        dc.SelectObject(defaultFont);
        dc.TextOut(m_cxClient - 200, m_cyClient - 40, kCreditLine);
    };

    switch (g_screen) {
    case SCREEN_WELCOME:
    case SCREEN_CHOOSE_FILE:
    case SCREEN_DONE:
    case SCREEN_FAILED:
        paint(TextsOf(g_screen));
        break;
    case SCREEN_PARAMETERS:
        dc.FillSolidRect(m_rectBackground, kParameterBlue);
        break;
    case SCREEN_INFO:
        dc.FillSolidRect(m_rectBackground, kInformationAmber);
        paint(TextsOf(g_screen));
        break;
    default:
        g_screen = SCREEN_WELCOME;
        Invalidate(TRUE);
        break;
    }
}

void CMainFrame::UpdateAccessibleText()
{
    // The first text names the screen; the others, whole, describe it.
    const std::span<const ScreenText> texts = TextsOf(g_screen);
    std::string description;
    for (const ScreenText& line : texts.size() > 1 ? texts.subspan(1) : std::span<const ScreenText>()) {
        if (const std::string text = TextOf(line); !text.empty())
            description += (description.empty() ? "" : "\n") + text;
    }
    if (!texts.empty())
        description += (description.empty() ? "" : "\n") + std::string(kCreditLine);
    SetAccessibleText(texts.empty() ? "" : texts.front().text, description);
}
