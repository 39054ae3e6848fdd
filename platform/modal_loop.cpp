#include "modal_loop.h"

#include "app.h"
#include "window.h"

namespace {

int g_depth = 0;
bool g_closePending = false;
UINT g_message = 0;
WPARAM g_wParam = 0;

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
        main->PostMessage(g_message, g_wParam);
}

bool ModalLoop::AnyRunning()
{
    return g_depth > 0;
}

bool ModalLoop::ClosePending()
{
    return g_closePending;
}

void ModalLoop::EndAllThenPost(UINT message, WPARAM wParam)
{
    g_closePending = true;
    g_message = message;
    g_wParam = wParam;
    AfxCancelModalWindows();
}
