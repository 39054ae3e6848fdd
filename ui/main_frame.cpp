#include "main_frame.h"

#include "parameter_dlg.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_PAINT()
    ON_COMMAND(ID_CMD_START, &CMainFrame::OnCmdStart)
    ON_COMMAND(ID_CMD_INFO, &CMainFrame::OnCmdInfo)
    ON_COMMAND(ID_CMD_CLOSE, &CMainFrame::OnCmdClose)
END_MESSAGE_MAP()

CMainFrame::CMainFrame(LPCTSTR className)
    : m_rectWindow(0, 0, 800, 600),
      m_rectBackground(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))
{
    m_fontLarge.CreatePointFont(200, "Arial Black Kursiv");
    m_fontSmall.CreatePointFont(120, "Arial Black Kursiv");
    Create(className, "Reduce Flightplans File", WS_OVERLAPPEDWINDOW, m_rectWindow, nullptr,
           MAKEINTRESOURCE(IDR_MAINMENU));
    UpdateAccessibleText();
}

void CMainFrame::ShowScreen(ScreenState screen)
{
    g_screen = screen;
    Invalidate(TRUE);
    UpdateAccessibleText();
}

void CMainFrame::OnCmdStart()
{
    // Posted while a dialog of an earlier command is open, by a tool say.
    if (InModalState())
        return;
    g_failureReason.clear();
    ShowScreen(SCREEN_CHOOSE_FILE);
    CFileDialog fileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "TextFiles (*.txt)|*.txt||");
    if (fileDialog.DoModal() != IDOK) {
        ShowScreen(SCREEN_FAILED);
        return;
    }
    g_inputPath = fileDialog.GetPathName();
    ShowScreen(SCREEN_PARAMETERS);
    CParameterDlg parameterDialog;
    ShowScreen(parameterDialog.DoModal() == IDOK ? SCREEN_DONE : SCREEN_FAILED);
}

void CMainFrame::OnCmdInfo()
{
    if (InModalState())
        return;
    ShowScreen(SCREEN_INFO);
}

void CMainFrame::OnCmdClose()
{
    // A run in the dialog uses this window until it returns: the run stops
    // first, as at every other close, its earlier result kept, and the
    // question comes once it has.
    if (InModalState()) {
        EndModalStateThenCommand(ID_CMD_CLOSE);
        return;
    }
    if (MessageBox("Programm beenden?", "", MB_OKCANCEL) == IDOK)
        DestroyWindow();
}
