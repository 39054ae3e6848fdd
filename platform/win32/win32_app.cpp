#include "win32_backend.h"

#include <commctrl.h>

#include <cstdio>
#include <set>

namespace {

HCURSOR g_cursorBeforeWait = nullptr;

}  // namespace

int CWinApp::Run()
{
    MSG message;
    while (m_pMainWnd && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return ExitInstance();
}

void AfxPumpWaitingMessages()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The loop that waits for it is further out.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // A dialog's keys (Tab, Enter, Esc) go to the dialog manager, as in its own loop.
        HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (root && IsDialogWindow(root) && ::IsDialogMessageW(root, &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const
{
    return ::LoadCursorW(nullptr, MAKEINTRESOURCEW(reinterpret_cast<UINT_PTR>(lpszCursorName)));
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(nIDResource));
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // One class for each combination, named after it as MFC names its classes.
    static std::set<std::string> names;
    char name[128];
    std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(AfxGetInstanceHandle()), nClassStyle,
                  static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    const auto [entry, added] = names.insert(name);
    if (added) {
        const std::wstring className = Widen(name);
        WNDCLASSW windowClass{};
        windowClass.style = nClassStyle;
        windowClass.lpfnWndProc = AfxWndProc;
        windowClass.hInstance = AfxGetInstanceHandle();
        windowClass.hIcon = hIcon;
        windowClass.hCursor = hCursor;
        windowClass.hbrBackground = hbrBackground;
        windowClass.lpszClassName = className.c_str();
        if (!::RegisterClassW(&windowClass)) {
            names.erase(entry);
            return nullptr;
        }
    }
    return names.find(name)->c_str();
}

CWaitCursor::CWaitCursor()
{
    g_cursorBeforeWait = ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));
}

CWaitCursor::~CWaitCursor()
{
    ::SetCursor(g_cursorBeforeWait);
}

int AfxWinMain(int, char*[])
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoW(&startup);
    if (CWinApp* app = AfxGetApp(); app && (startup.dwFlags & STARTF_USESHOWWINDOW))
        app->m_nCmdShow = startup.wShowWindow;
    // Visual styles for the dialogs' controls, as the manifest asks for.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    return AfxRunApp();
}
