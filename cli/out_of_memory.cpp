#include "out_of_memory.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

void EndOutOfMemory()
{
    // Nothing that could need memory: stderr is unbuffered.
    std::fputs("orvanta-reduce: not enough memory\n", stderr);
    std::_Exit(1);
}

namespace {

// So short of memory that not even the exception can be made, libstdc++
// ends the program without one; a bad_alloc that nothing catches ends it too.
void EndOnTerminate()
{
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            EndOutOfMemory();
        } catch (...) {
            std::abort();
        }
    }
    EndOutOfMemory();
}

struct TerminateHandler {
    TerminateHandler() { std::set_terminate(EndOnTerminate); }
};

// Before every other static object of the program: CLI11's validators
// allocate before main runs.
const TerminateHandler kTerminateHandler __attribute__((init_priority(101)));

}  // namespace
