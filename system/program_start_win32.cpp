#include "program_start.h"

#include "installation_lock.h"

// A failed write is an error of its call already: Windows raises no signal
// for it.
struct ProgramStart::Held {
    InstallationLock running;
};

ProgramStart::ProgramStart() : m_held(std::make_unique<Held>()) {}

ProgramStart::~ProgramStart() = default;
