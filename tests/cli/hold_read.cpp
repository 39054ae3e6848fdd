// Loaded into orvanta-reduce by its tests (LD_PRELOAD), so that a test can
// signal a run in the middle of a large input and know that it is there,
// however loaded the machine: once the process has read ORVANTA_HOLD_AFTER
// bytes, its next read first creates the file ORVANTA_HOLD_FLAG, then waits
// until that file is removed or a signal handler has run (at most two
// minutes, so that a test that died holds nothing for ever).
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

std::size_t g_bytesRead = 0;
bool g_held = false;

void HoldOnce()
{
    if (g_held)
        return;
    const char* const after = std::getenv("ORVANTA_HOLD_AFTER");
    const char* const flag = std::getenv("ORVANTA_HOLD_FLAG");
    if (after == nullptr || flag == nullptr || g_bytesRead < std::strtoull(after, nullptr, 10))
        return;
    g_held = true;
    const int savedErrno = errno;
    const int created = ::open(flag, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (created >= 0)
        ::close(created);
    struct stat info {};
    const timespec step{0, 10'000'000};
    for (int waited = 0; waited < 12'000 && ::stat(flag, &info) == 0; ++waited) {
        if (::nanosleep(&step, nullptr) != 0 && errno == EINTR)
            break;
    }
    errno = savedErrno;
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

ssize_t Counted(ssize_t result)
{
    if (result > 0)
        g_bytesRead += static_cast<std::size_t>(result);
    return result;
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* buffer, std::size_t size)
{
    static const auto next = Next<ssize_t (*)(int, void*, std::size_t)>("read");
    HoldOnce();
    return Counted(next(descriptor, buffer, size));
}

extern "C" ssize_t __read_chk(int descriptor, void* buffer, std::size_t size, std::size_t room)
{
    static const auto next = Next<ssize_t (*)(int, void*, std::size_t, std::size_t)>("__read_chk");
    HoldOnce();
    return Counted(next(descriptor, buffer, size, room));
}

// The engine is built with 64-bit file offsets: a read at an offset calls pread64.
extern "C" ssize_t pread64(int descriptor, void* buffer, std::size_t size, off64_t offset)
{
    static const auto next = Next<ssize_t (*)(int, void*, std::size_t, off64_t)>("pread64");
    HoldOnce();
    return Counted(next(descriptor, buffer, size, offset));
}
