// Every modal loop of the program runs inside a handler of the main window,
// so the main window must outlive them all. A close request that arrives
// while one runs (Task Manager's "End task", taskkill, the session ending,
// the Close command) ends them as cancelled and comes back once the last one
// has returned.
#pragma once

#include "types.h"

class ModalLoop {
public:
    // Marks a modal loop for as long as it runs.
    ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
    ~ModalLoop();

    static bool AnyRunning();
    // Whether a close request waits: a loop that starts now must end at once.
    static bool ClosePending();
    // Ends the running loops as cancelled; the main window gets the message
    // (WM_CLOSE, or WM_COMMAND with a command) when the last of them has
    // returned.
    static void EndAllThenPost(UINT message, WPARAM wParam = 0);
};

// The backend's part: ends every modal window of the program as the Cancel
// button or the Esc key would, shown or hidden.
void AfxCancelModalWindows();
