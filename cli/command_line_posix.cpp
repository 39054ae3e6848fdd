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

std::string NameKey(const std::string& name)
{
    return name;
}

void CatchInterrupts()
{
    static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // A closed terminal or session (SIGHUP) and Ctrl+\\ (SIGQUIT) end a run as
    // Ctrl+C does.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

const std::atomic<bool>& Interrupt()
{
    return g_interrupt;
}

int InterruptedExitStatus()
{
    return 128 + static_cast<int>(g_signal);
}

void InterruptHandled()
{
    // Dying of the signal, rather than exiting with its number, tells a shell
    // loop that the user wants it to stop too.
    std::signal(g_signal, SIG_DFL);
    std::raise(g_signal);
}
