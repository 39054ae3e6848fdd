#include "report_stream.h"

#include "wide_text.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <string>

namespace {

int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

}  // namespace

bool ReportStream::Write(std::string_view text)
{
    if (m_failure != 0)
        return false;
    HANDLE handle = ::GetStdHandle(m_which == Which::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        const std::wstring wide = WidenToSystem(text).value_or(std::wstring(text.begin(), text.end()));
        DWORD written = 0;
        if (!::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
            m_failure = ErrnoOf(::GetLastError());
            return false;
        }
        return true;
    }
    while (!text.empty()) {
        DWORD written = 0;
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(text.size(), INT_MAX));
        if (!::WriteFile(handle, text.data(), wanted, &written, nullptr) || written == 0) {
            m_failure = ErrnoOf(::GetLastError());
            return false;
        }
        text.remove_prefix(written);
    }
    return true;
}
