// Message handlers are called from the window system's own code, which an
// exception must never unwind through: on 64-bit Windows that is undefined.
#pragma once

#include "types.h"

#include <functional>
#include <string>

// The exit code of a program whose handler failed.
inline constexpr int kHandlerFailedExitCode = 3;

// Runs `handler`, which handles one message, and returns what it returns. If
// it throws, the program tells the user through `report` and ends with
// kHandlerFailedExitCode: its state is no longer known to be sound.
LRESULT RunHandlerGuarded(const std::function<LRESULT()>& handler, void (*report)(const std::string& text));

// The backend's report: a message box that the user closes.
void AfxReportFatalError(const std::string& text);
