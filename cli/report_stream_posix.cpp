#include "report_stream.h"

#include "command_line_system.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <unistd.h>

bool ReportStream::Write(std::string_view text)
{
    if (m_failure != 0)
        return false;
    const int descriptor = m_which == Which::Output ? STDOUT_FILENO : STDERR_FILENO;
    while (!text.empty()) {
        // A full pipe holds a write until its reader reads, maybe never: the
        // wait is in short spells, and after an interrupt there is none, so
        // that the program can end. Each write is small enough to go through
        // once the pipe has room.
        pollfd ready{descriptor, POLLOUT, 0};
        const int events = ::poll(&ready, 1, Interrupt().load() ? 0 : 100);
        if (events < 0 && errno == EINTR)
            continue;
        if (events == 0) {
            if (!Interrupt().load())
                continue;
            m_failure = EINTR;
            return false;
        }
        const ssize_t written = ::write(descriptor, text.data(), std::min<std::size_t>(text.size(), PIPE_BUF));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_failure = written < 0 ? errno : EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
