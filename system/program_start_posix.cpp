#include "program_start.h"

#include <csignal>

struct ProgramStart::Held {};

ProgramStart::ProgramStart()
{
    // A reader that went away (SIGPIPE) and a file grown past the size the
    // user allows (SIGXFSZ) make the write fail, which the run reports.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

ProgramStart::~ProgramStart() = default;
