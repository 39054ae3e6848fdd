#include "command_line_system.h"

#include "file_patterns_win32.h"
#include "wide_text.h"
#include "windows_paths.h"

#include "windows_api.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

std::atomic<bool> g_interrupt{false};
HANDLE g_handled = nullptr;

bool LessIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE)
        == CSTR_LESS_THAN;
}

// Called on the console's own thread for Ctrl+C, Ctrl+Break and the console
// closing; for the last, the system ends the program once this returns.
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    g_interrupt.store(true);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        ::WaitForSingleObject(g_handled, 4000);
    return TRUE;
}

}  // namespace

std::vector<std::string> FilesNamedBy(const std::string& argument)
{
    const std::optional<std::wstring> wide = WidenToSystem(argument);
    const std::size_t nameStart = argument.find_last_of("\\/:") + 1;
    if (!wide || argument.find_first_of("*?", nameStart) == std::string::npos
        || ::GetFileAttributesW(ExtendedLengthPath(*wide).c_str()) != INVALID_FILE_ATTRIBUTES)
        return {argument};
    const std::wstring pattern = WidenToSystem(argument.substr(nameStart)).value_or(std::wstring());
    const std::string folder = argument.substr(0, nameStart);
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW(SearchPathIn(WidenToSystem(folder).value_or(L"")).c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && MatchesFilePattern(found.cFileName, pattern))
                names.emplace_back(found.cFileName);
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    std::vector<std::string> files;
    for (const std::wstring& name : names)
        files.push_back(folder + NarrowFromSystem(name));
    return files;
}

std::string NameKey(const std::string& nameText)
{
    const std::optional<std::wstring> wide = WidenToSystem(nameText);
    if (!wide)
        return nameText;
    std::wstring name = *wide;
    // The invariant upper case is the one NTFS compares names with.
    std::wstring upper(name.size(), L'\0');
    if (!name.empty()
        && ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.c_str(), static_cast<int>(name.size()), upper.data(),
                           static_cast<int>(upper.size()), nullptr, nullptr, 0)
               == static_cast<int>(name.size()))
        name = upper;
    return NarrowFromSystem(name);
}

void CatchInterrupts()
{
    g_handled = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

const std::atomic<bool>& Interrupt()
{
    return g_interrupt;
}

int InterruptedExitStatus()
{
    // STATUS_CONTROL_C_EXIT, what Windows programs end with after Ctrl+C.
    return static_cast<int>(0xC000013A);
}

void InterruptHandled()
{
    if (g_handled)
        ::SetEvent(g_handled);
}
