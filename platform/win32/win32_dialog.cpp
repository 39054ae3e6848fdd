#include "win32_backend.h"

#include "handler_guard.h"
#include "modal_loop.h"
#include "placement.h"

#include <shlobj.h>

#include <string_view>
#include <utility>
#include <vector>

namespace {

// Where a dialog without a position of its own goes: centred over its owner,
// or over the work area when it has none, and on the owner's monitor
// without its task bar even when the owner sits near an edge.
void CenterOverOwner(HWND dialog)
{
    HWND owner = ::GetWindow(dialog, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTONEAREST), &monitor))
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    RECT area = monitor.rcWork;
    if (owner)
        ::GetWindowRect(owner, &area);
    RECT own{};
    ::GetWindowRect(dialog, &own);
    const RECT placed = CentredWithin(area, own.right - own.left, own.bottom - own.top, monitor.rcWork);
    ::SetWindowPos(dialog, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Screen readers name a field by the label just before it in the order of
// the dialog's windows: each label that names a field goes there, which
// leaves the order of the fields that take the focus as it was.
void NameFieldsByTheirLabels(HWND dialog)
{
    std::vector<HWND> labels;
    std::vector<RECT> labelRects;
    std::vector<std::pair<HWND, RECT>> fields;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        ::GetClassNameW(child, className, 16);
        RECT rect{};
        ::GetWindowRect(child, &rect);
        if (::_wcsicmp(className, L"Static") == 0) {
            labels.push_back(child);
            labelRects.push_back(rect);
        } else if (::_wcsicmp(className, L"Edit") == 0 || ::_wcsicmp(className, L"ListBox") == 0) {
            fields.emplace_back(child, rect);
        }
    }
    for (const auto& [field, rect] : fields) {
        if (const int found = NamingLabel(labelRects, rect); found >= 0) {
            HWND before = ::GetWindow(field, GW_HWNDPREV);
            HWND label = labels[static_cast<std::size_t>(found)];
            if (before != label)
                ::SetWindowPos(label, before ? before : HWND_TOP, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
}

}  // namespace

// The dialog procedure of every modal dialog: the CDialog comes with
// WM_INITDIALOG, and commands go through its message map.
INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        dialog->AttachPeer(std::make_unique<WindowPeer>(hwnd));
        NameFieldsByTheirLabels(hwnd);
        RECT before{};
        ::GetWindowRect(hwnd, &before);
        const auto setFocus = static_cast<BOOL>(RunHandlerGuarded([dialog] { return LRESULT{dialog->OnInitDialog()}; },
                                                                  AfxReportFatalError));
        RECT after{};
        if (::GetWindowRect(hwnd, &after) && before.left == after.left && before.top == after.top)
            CenterOverOwner(hwnd);
        return setFocus;
    }
    auto* dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
    if (!dialog)
        return FALSE;
    if (message == WM_COMMAND) {
        const UINT command = CommandOf(wParam, lParam);
        return static_cast<INT_PTR>(RunHandlerGuarded(
            [&] { return LRESULT{command != 0 && dialog->OnCmdMsg(WM_COMMAND, command) ? TRUE : FALSE}; },
            AfxReportFatalError));
    }
    if (message == WM_NCDESTROY)
        ::SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    return FALSE;
}

INT_PTR CDialog::RunModal()
{
    const INT_PTR result = ::DialogBoxParamW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(m_templateId),
                                             OwnerWindow(m_pParentWnd), AfxDlgProc, reinterpret_cast<LPARAM>(this));
    AttachPeer(nullptr);
    return result;
}

void CDialog::EndDialog(int nResult)
{
    if (GetPeer())
        ::EndDialog(GetPeer()->hwnd, nResult);
}

INT_PTR CFileDialog::RunModal()
{
    std::wstring filter;
    for (const auto& [description, pattern] : m_filters) {
        filter += Widen(description.c_str()) + L'\0';
        filter += Widen(pattern.c_str()) + L'\0';
    }
    // Room for the longest path the system takes.
    std::vector<wchar_t> path(32768, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = OwnerWindow(m_pParentWnd);
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    // The folder the user browses to must not become the program's own:
    // while it is, it cannot be deleted, nor its drive ejected.
    dialog.Flags = m_flags | OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    // Given the same folder every time, Windows 7 and later open the folder
    // the user last picked a file in, and the user's documents the first
    // time, never the program's own folder.
    wchar_t documents[MAX_PATH] = L"";
    if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)))
        dialog.lpstrInitialDir = documents;
    if (!::GetOpenFileNameW(&dialog))
        return IDCANCEL;
    m_pathName = Narrow(path.data());
    return IDOK;
}

namespace {

// Every dialog takes the Cancel command, also one that Windows hides while
// its owner is minimised.
BOOL CALLBACK CancelIfDialog(HWND window, LPARAM)
{
    if (IsDialogWindow(window))
        ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return TRUE;
}

}  // namespace

void AfxCancelModalWindows()
{
    ::EnumThreadWindows(::GetCurrentThreadId(), CancelIfDialog, 0);
}

void AfxReportFatalError(const std::string& text)
{
    ::MessageBoxW(nullptr, Widen(text.c_str()).c_str(), L"Orvanta", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}
