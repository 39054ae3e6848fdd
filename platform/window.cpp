// The parts of windows that every backend shares: message routing through the
// message maps, and the frame window's defaults.
#include "window.h"

#include "app.h"
#include "handler_guard.h"
#include "modal_loop.h"
#include "utf8.h"

#include <algorithm>

const CRect CFrameWnd::rectDefault(0, 0, 0, 0);

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle)
{
    CREATESTRUCT cs{};
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<decltype(cs.style)>(dwStyle);
    cs.dwExStyle = dwExStyle;
    // rectDefault leaves the place and the size to the window system.
    const bool useDefault = CRect(rect.left, rect.top, rect.right, rect.bottom) == rectDefault;
    cs.x = useDefault ? CW_USEDEFAULT : static_cast<int>(rect.left);
    cs.y = useDefault ? CW_USEDEFAULT : static_cast<int>(rect.top);
    cs.cx = useDefault ? CW_USEDEFAULT : static_cast<int>(rect.right - rect.left);
    cs.cy = useDefault ? CW_USEDEFAULT : static_cast<int>(rect.bottom - rect.top);
    // Only menus named by number are in the resource script.
    const UINT menuId = lpszMenuName && IS_INTRESOURCE(lpszMenuName)
                            ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszMenuName))
                            : 0;
    return CreateTopLevel(cs, pParentWnd, menuId);
}

void CWnd::SetDlgItemText(int id, LPCTSTR text)
{
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
}

CWnd* CWnd::GetSafeOwner(CWnd* parent)
{
    return parent ? parent : AfxGetMainWnd();
}

int CWnd::GetWindowText(std::string& text, int maxCount) const
{
    // A window's text ends at its first NUL, as C strings do; the limit is
    // counted in characters, so that no character is cut in half.
    const std::string full = WindowText();
    const std::size_t length = std::min(full.find('\0'), full.size());
    std::size_t end = 0;
    int count = 0;
    const std::string_view visible(full.data(), length);
    for (; end < length && count < maxCount - 1; ++count)
        end += CharacterLength(visible, end);
    text = full.substr(0, end);
    return count;
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* item = GetDlgItem(id);
    return item ? item->SendMessage(message, wParam, lParam) : 0;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunHandlerGuarded(
        [&]() -> LRESULT {
            if (message == WM_COMMAND) {
                const UINT command = CommandOf(wParam, lParam);
                if (command != 0 && OnCmdMsg(WM_COMMAND, command))
                    return 0;
            } else if (OnCmdMsg(message, 0)) {
                return 0;
            }
            return DefWindowProc(message, wParam, lParam);
        },
        AfxReportFatalError);
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    ModalLoop loop;
    return ModalLoop::ClosePending() ? IDCANCEL : RunMessageBox(text, caption, type);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

void CWnd::PostNcDestroy() {}

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CFrameWnd::OnClose()
{
    // The loop's caller still uses this window when the loop returns.
    if (InModalState()) {
        ModalLoop::EndAllThenPost(WM_CLOSE);
        return;
    }
    DestroyWindow();
}

BOOL CFrameWnd::InModalState() const
{
    return ModalLoop::AnyRunning();
}

void CFrameWnd::EndModalStateThenCommand(UINT id)
{
    ModalLoop::EndAllThenPost(WM_COMMAND, id);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}
