#include "report_stream.h"

#include "wide_text.h"

#include "windows_api.h"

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

// The report as cmd.exe's own programs write into a file or a pipe: CR LF
// line ends and the console's output code page (the OEM code page without a
// console), so that type, more, for /f and Notepad read it. A character the
// code page cannot hold becomes "?".
std::string InConsoleCodePage(const std::wstring& text)
{
    std::wstring lines;
    for (const wchar_t c : text) {
        if (c == L'\n')
            lines += L'\r';
        lines += c;
    }
    UINT codePage = ::GetConsoleOutputCP();
    if (codePage == 0)
        codePage = ::GetOEMCP();
    const int size = ::WideCharToMultiByte(codePage, 0, lines.data(), static_cast<int>(lines.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
    if (size > 0)
        ::WideCharToMultiByte(codePage, 0, lines.data(), static_cast<int>(lines.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

}  // namespace

bool ReportStream::Write(std::string_view text)
{
    if (m_failure != 0)
        return false;
    HANDLE handle = ::GetStdHandle(m_which == Which::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    const std::wstring wide = WidenToSystem(text).value_or(std::wstring(text.begin(), text.end()));
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        // The console itself shows any name, whatever its code page.
        for (std::wstring_view rest = wide; !rest.empty();) {
            DWORD written = 0;
            const auto wanted = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 16384));
            if (!::WriteConsoleW(handle, rest.data(), wanted, &written, nullptr) || written == 0) {
                m_failure = ErrnoOf(::GetLastError());
                return false;
            }
            rest.remove_prefix(written);
        }
        return true;
    }
    const std::string bytes = InConsoleCodePage(wide);
    for (std::string_view rest = bytes; !rest.empty();) {
        DWORD written = 0;
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(rest.size(), INT_MAX));
        if (!::WriteFile(handle, rest.data(), wanted, &written, nullptr) || written == 0) {
            m_failure = ErrnoOf(::GetLastError());
            return false;
        }
        rest.remove_prefix(written);
    }
    return true;
}
