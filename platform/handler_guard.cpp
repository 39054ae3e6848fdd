#include "handler_guard.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

LRESULT RunHandlerGuarded(const std::function<LRESULT()>& handler, void (*report)(const std::string& text))
{
    std::string reason;
    try {
        return handler();
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (...) {
        reason = "an unknown error";
    }
    const std::string text = "Orvanta has to stop after an internal error: " + reason;
    std::fprintf(stderr, "%s\n", text.c_str());
    report(text);
    std::_Exit(kHandlerFailedExitCode);
}
