// What every Orvanta program does first and holds while it runs: a failed
// write is reported by the call that made it, never by a signal that ends
// the program, and on Windows the lock of its installation is held
// (installation_lock.h).
#pragma once

#include <memory>

class ProgramStart {
public:
    ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;
    ~ProgramStart();

private:
    struct Held;
    std::unique_ptr<Held> m_held;
};
