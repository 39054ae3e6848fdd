// The parts of windows that every backend shares: message routing through the
// message maps, and the frame window's defaults.
#include "window.h"

#include "handler_guard.h"
#include "modal_loop.h"

const CRect CFrameWnd::rectDefault(0, 0, 0, 0);

void CWnd::SetDlgItemText(int id, LPCTSTR text)
{
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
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
    if (ModalLoop::AnyRunning()) {
        ModalLoop::CloseMainWindowAfterwards();
        return;
    }
    DestroyWindow();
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
