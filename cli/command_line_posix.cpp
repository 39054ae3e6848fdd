#include "command_line_system.h"

#include <csignal>

namespace {

std::atomic<bool> g_interrupt{false};
volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnInterrupt(int signal)
{
    g_signal = signal;
    g_interrupt.store(true);
}

}  // namespace

std::vector<std::string> FilesNamedBy(const std::string& argument)
{
    return {argument};
}

void CatchInterrupts()
{
    static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM})
        sigaction(signal, &action, nullptr);
}

const std::atomic<bool>& Interrupt()
{
    return g_interrupt;
}

int InterruptedExitStatus()
{
    return 128 + static_cast<int>(g_signal);
}

void InterruptHandled() {}
