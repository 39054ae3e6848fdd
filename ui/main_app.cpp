#include "main_app.h"

#include "app_state.h"
#include "main_frame.h"
#include "resource.h"

CMainApp theApp;

int g_screen = SCREEN_WELCOME;
std::string g_inputPath;
std::string g_outputFileName;
std::uint64_t g_plansRead = 0;
std::uint64_t g_plansKept = 0;
std::string g_failureReason;

BOOL CMainApp::InitInstance()
{
    // The screens place their texts from the client area's centre: a new size
    // must repaint all of it, or old texts stay beside the new ones.
    LPCTSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadStandardCursor(IDC_ARROW), nullptr,
                                            LoadIcon(IDI_MAINICON));
    m_pMainWnd = new CMainFrame(className);
    m_pMainWnd->ShowWindow(m_nCmdShow);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}
