// Runs orvanta-reduce.exe in a console of its own, as a user of cmd.exe
// would, and reads back what the console shows: a file name that is not
// ASCII must show as it is, whatever the console's code page, and the code
// page must be the same afterwards.
//   console_test ORVANTA_REDUCE_EXE EXAMPLE_FILE
// Prints "ok: …" or "FAIL: …" on the standard output it was started with.
#include "windows_api.h"

#include "wide_text.h"

#include <filesystem>
#include <string>

namespace {

HANDLE g_report = nullptr;

void Say(const std::string& line)
{
    const std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(g_report, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// The console's text, row by row.
std::wstring ConsoleText(HANDLE console)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(console, &info);
    std::wstring text;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ::ReadConsoleOutputCharacterW(console, line.data(), static_cast<DWORD>(line.size()), COORD{0, row}, &read);
        text += line.substr(0, line.find_last_not_of(L' ') + 1) + L"\n";
    }
    return text;
}

}  // namespace

int wmain(int argc, wchar_t* argv[])
{
    g_report = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (argc != 3) {
        Say("usage: console_test ORVANTA_REDUCE_EXE EXAMPLE_FILE");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"orvanta-console-Verkehrspl\u00e4ne";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(argv[2], folder / L"Fl\u00fcge.txt", std::filesystem::copy_options::overwrite_existing);

    ::FreeConsole();
    if (!::AllocConsole()) {
        Say("FAIL: no console could be made");
        return 1;
    }
    HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    // A code page that cannot show every name, as many consoles have.
    ::SetConsoleOutputCP(850);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\" Fl\u00fcge.txt";
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &process)) {
        Say("FAIL: orvanta-reduce.exe does not start");
        return 1;
    }
    ::WaitForSingleObject(process.hProcess, 60000);
    DWORD status = 1;
    ::GetExitCodeProcess(process.hProcess, &status);
    const std::wstring shown = ConsoleText(console);
    const bool named = shown.find(L"Fl\u00fcge.txt -> Fl\u00fcge_30%_.txt: ") != std::wstring::npos;
    const UINT codePage = ::GetConsoleOutputCP();
    std::filesystem::remove_all(folder);
    if (status != 0 || !named || codePage != 850) {
        Say("FAIL: exit status " + std::to_string(status) + ", code page " + std::to_string(codePage)
            + " afterwards, the console shows: " + NarrowFromSystem(shown));
        return 1;
    }
    Say("ok: the console shows the name Fl\xC3\xBC" "ge.txt and keeps its code page 850");
    return 0;
}
