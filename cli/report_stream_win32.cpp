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

// Writes all of `text` in calls of at most `largest` units, as a console or
// a pipe may take part of it; false at the first call that fails.
template <typename Text, typename WriteSome>
bool WriteWhole(Text text, std::size_t largest, WriteSome write)
{
    while (!text.empty()) {
        DWORD done = 0;
        if (!write(text.data(), static_cast<DWORD>(std::min(text.size(), largest)), &done) || done == 0)
            return false;
        text.remove_prefix(done);
    }
    return true;
}

}  // namespace

bool ReportStream::Write(std::string_view text)
{
    if (m_failure != 0)
        return false;
    HANDLE handle = ::GetStdHandle(m_which == Which::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    const std::wstring wide = WidenToSystem(text).value_or(std::wstring(text.begin(), text.end()));
    DWORD mode = 0;
    bool written = false;
    if (::GetConsoleMode(handle, &mode)) {
        // The console itself shows any name, whatever its code page.
        written = WriteWhole(std::wstring_view(wide), 16384, [&](const wchar_t* units, DWORD count, DWORD* done) {
            return ::WriteConsoleW(handle, units, count, done, nullptr);
        });
    } else {
        const std::string bytes = InConsoleCodePage(wide);
        written = WriteWhole(std::string_view(bytes), INT_MAX, [&](const char* part, DWORD count, DWORD* done) {
            return ::WriteFile(handle, part, count, done, nullptr);
        });
    }
    if (!written)
        m_failure = ErrnoOf(::GetLastError());
    return written;
}
