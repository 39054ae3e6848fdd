#include "modal_loop.h"

#include "app.h"
#include "window.h"

namespace {

int g_depth = 0;
bool g_closePending = false;

}  // namespace

ModalLoop::ModalLoop()
{
    ++g_depth;
}

ModalLoop::~ModalLoop()
{
    if (--g_depth > 0 || !g_closePending)
        return;
    g_closePending = false;
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_CLOSE);
}

bool ModalLoop::AnyRunning()
{
    return g_depth > 0;
}

bool ModalLoop::ClosePending()
{
    return g_closePending;
}

void ModalLoop::CloseMainWindowAfterwards()
{
    g_closePending = true;
    AfxCancelModalWindows();
}
