#include "report_stream.h"

#include <cerrno>
#include <unistd.h>

bool ReportStream::Write(std::string_view text)
{
    if (m_failure != 0)
        return false;
    const int descriptor = m_which == Which::Output ? STDOUT_FILENO : STDERR_FILENO;
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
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
