// A test robot for the Windows build. It starts Orvanta.exe and drives it only
// through the Win32 API, as an assistive tool would: it finds windows, sends
// commands and keys, reads control texts and looks at the pixels on the
// screen. Every check prints one line; the exit status is the number of
// failed checks.
//   robot.exe ORVANTA_EXE WORK_FOLDER EXPECTED_OUTPUT [PICTURE_FOLDER]
//   robot.exe --start-and-close ORVANTA_EXE [COMMAND_LINE...]
//   robot.exe --uninstall-leaving-last-page SECONDS COMMAND_LINE
// WORK_FOLDER holds flightplans.txt; EXPECTED_OUTPUT is what reducing it with
// 50, EDDF and IFR must write. With PICTURE_FOLDER the robot also saves the
// main window's screens there as BMP files. --start-and-close runs each
// COMMAND_LINE while Orvanta shows its window, printing its exit code as
// "robot: COMMAND_LINE exited with N", before it closes Orvanta. A command
// line that begins with "cancel:" is expected to ask something first: the
// robot prints the question as "robot: COMMAND_LINE asked: TEXT" and answers
// Cancel. --uninstall-leaving-last-page runs an interactive uninstaller,
// confirms, leaves its completion page open for SECONDS as a user who looks
// away would, closes it and prints "robot: COMMAND_LINE exited with N".
#include "robot_screen.h"
#include "robot_windows.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

class Robot {
public:
    Robot(const std::string& program, const std::string& folder, const std::string& expected, const std::string& pictures)
        : m_program(program), m_folder(folder), m_expected(expected), m_pictures(pictures)
    {
    }

    // Only starts the program and ends it through Close, as a check that an
    // installed copy works, and runs the given commands while it runs.
    int StartAndClose(const std::vector<std::wstring>& commandLines)
    {
        if (!Start())
            return 1;
        Check(WaitFor([&] { return ShowsScreen(m_main, kGrey, kWelcome); }), "the welcome screen shows on grey");
        for (const std::wstring& line : commandLines) {
            const std::wstring cancelPrefix = L"cancel:";
            const bool cancel = line.rfind(cancelPrefix, 0) == 0;
            const std::wstring commandLine = cancel ? line.substr(cancelPrefix.size()) : line;
            if (const std::optional<DWORD> exitCode = RunToEnd(commandLine, cancel))
                std::printf("robot: %s exited with %lu\n", Narrow(commandLine).c_str(), *exitCode);
            else
                Check(false, Narrow(commandLine) + " starts and ends within a minute");
        }
        ::PostMessageW(m_main, WM_COMMAND, 40003, 0);
        HWND box = WaitForDialog(m_process.dwProcessId, [](const std::string& title) { return title.empty(); });
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        ExpectExitCodeZero();
        std::printf("robot: %d checks failed\n", g_failures);
        return g_failures;
    }

    int Run()
    {
        if (!Start())
            return 1;
        LooksLikeTheDesign();
        ReducesWithChangedSettings();
        RepaintsEverythingWhenEnlarged();
        FailsWithoutWritingWhenCancelledOrMissing();
        AnswersDuringALongRunAndStops();
        ShortensALongPathInTheMiddle();
        CloseAsksFirst();
        ClosesCleanlyWhileADialogIsOpen();
        StopsARunAtEveryClose();
        std::printf("robot: %d checks failed\n", g_failures);
        return g_failures;
    }

private:
    // The exit code of the command, or nothing if it did not start or end;
    // with `cancel`, its first question is printed and answered Cancel.
    static std::optional<DWORD> RunToEnd(std::wstring commandLine, bool cancel)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return std::nullopt;
        if (cancel) {
            if (HWND box = WaitForDialog(process.dwProcessId, [](const std::string&) { return true; })) {
                std::string question;
                for (HWND child : DescendantsOf(box)) {
                    if (ClassOf(child) == "Static" && !TextOf(child).empty())
                        question = TextOf(child);
                }
                std::printf("robot: %s asked: %s\n", Narrow(commandLine).c_str(), question.c_str());
                ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
            }
        }
        DWORD exitCode = STILL_ACTIVE;
        const bool ended = ::WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0
                        && ::GetExitCodeProcess(process.hProcess, &exitCode);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        return ended ? std::optional<DWORD>(exitCode) : std::nullopt;
    }

    bool Start()
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring command = L"\"" + Widen(m_program) + L"\"";
        if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_process)) {
            Check(false, "Orvanta.exe starts");
            return false;
        }
        ::CloseHandle(m_process.hThread);
        Check(WaitFor([&] {
                  for (HWND window : TopLevelWindowsOf(m_process.dwProcessId)) {
                      if (TextOf(window) == "Reduce Flightplans File")
                          m_main = window;
                  }
                  return m_main != nullptr;
              }),
              "the main window is titled \"Reduce Flightplans File\"");
        return m_main != nullptr;
    }

    void SavePicture(const char* name)
    {
        if (m_pictures.empty())
            return;
        RECT frame{};
        ::GetWindowRect(m_main, &frame);
        Picture(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top)
            .SaveBitmap(m_pictures + "\\" + name + ".bmp");
    }

    void LooksLikeTheDesign()
    {
        RECT frame{};
        ::GetWindowRect(m_main, &frame);
        Check(frame.left == 0 && frame.top == 0 && frame.right == 800 && frame.bottom == 600,
              "the window is 800 by 600 at the top left");
        const LONG_PTR style = ::GetWindowLongPtrW(m_main, GWL_STYLE);
        Check((style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW, "the frame is an overlapped window");
        Check((::GetWindowLongPtrW(m_main, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0, "the client area has a sunken edge");
        Check(WaitFor([&] { return ShowsIconInTheTitleBar(); }), "the title bar shows the program's icon");

        // Menus live in their own process under Wine, so the robot reads the
        // menu that the window was given from the program file itself, and
        // uses the live one through its keys.
        Check(::GetMenu(m_main) != nullptr, "the window has a menu bar");
        HMODULE file = ::LoadLibraryExW(Widen(m_program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        HMENU menu = file ? ::LoadMenuW(file, MAKEINTRESOURCEW(101)) : nullptr;
        std::string items;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            wchar_t text[64] = {};
            ::GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            if (i > 0)
                items += ' ';
            items += Narrow(text);
            items += ' ';
            items += std::to_string(::GetMenuItemID(menu, i));
            if (::GetSubMenu(menu, i))
                items += " (pop-up)";
        }
        Check(items == "&Start 40001 &Info 40002 &Close 40003", "menu 101 holds " + items);
        if (menu)
            ::DestroyMenu(menu);
        if (file)
            ::FreeLibrary(file);

        Check(WaitFor([&] { return ShowsScreen(m_main, kGrey, kWelcome); }), "the welcome screen shows on grey");
        SavePicture("windows-main-window");

        PressAlt(m_main, 'I');
        std::vector<Origin> information = {{true, -320, -260}};
        for (int y = -200; y <= 200; y += 40)
            information.push_back({true, -320, y});
        Check(WaitFor([&] { return ShowsScreen(m_main, kAmber, information); }), "Alt+I shows the information page on amber");
    }

    // The icon's funnel is yellow, a colour that shows nowhere else near the
    // title bar's left end.
    bool ShowsIconInTheTitleBar() const
    {
        RECT frame{};
        ::GetWindowRect(m_main, &frame);
        const Picture corner(frame.left, frame.top, 24, 24);
        for (int y = 0; y < corner.Height(); ++y) {
            for (int x = 0; x < corner.Width(); ++x) {
                const COLORREF c = corner.At(x, y);
                if (GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) < 80)
                    return true;
            }
        }
        return false;
    }

    // Chooses the file in the open-file dialog by typing its name.
    bool ChooseFile(const std::string& path)
    {
        HWND dialog = WaitForDialog(m_process.dwProcessId, [](const std::string& title) { return title != "Parameter" && !title.empty(); });
        if (!dialog)
            return false;
        HWND name = nullptr;
        for (HWND child : DescendantsOf(dialog)) {
            if (ClassOf(child) == "Edit" && ::IsWindowVisible(child)) {
                name = child;
                break;
            }
        }
        if (!name)
            return false;
        SetText(name, path);
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return true;
    }

    HWND OpenParameterDialog(const std::string& path, bool fromTheKeyboard = false)
    {
        if (fromTheKeyboard)
            PressAlt(m_main, 'S');
        else
            ::PostMessageW(m_main, WM_COMMAND, 40001, 0);
        if (!ChooseFile(path))
            return nullptr;
        return WaitForDialog(m_process.dwProcessId, [](const std::string& title) { return title == "Parameter"; });
    }

    bool DialogCloses(HWND dialog)
    {
        return WaitFor([&] { return !::IsWindow(dialog); });
    }

    void ReducesWithChangedSettings()
    {
        HWND dialog = OpenParameterDialog(m_folder + "\\flightplans.txt", true);
        Check(dialog != nullptr, "Alt+S leads through the open-file dialog to the dialog \"Parameter\"");
        if (!dialog)
            return;
        Check(WaitFor([&] { return Picture(m_main).At(20, 20) == RGB(0, 0, 255); }), "the backdrop behind the dialog is blue");
        WaitFor([&] {
            const Picture shown(dialog);
            return shown.HasInk(0, 0, shown.Width(), shown.Height());
        });
        SavePicture("windows-parameter-dialog");
        HWND list = ::GetDlgItem(dialog, 1000);
        std::vector<std::string> entries;
        for (LRESULT i = 0; i < ::SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
            wchar_t entry[16] = {};
            ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
            entries.push_back(Narrow(entry));
        }
        Check(TextOf(::GetDlgItem(dialog, 1002)) == "30" && TextOf(::GetDlgItem(dialog, 1003)) == "#"
                  && entries == std::vector<std::string>{"#", "IFR", "VFR"} && ::SendMessageW(list, LB_GETCURSEL, 0, 0) == 0,
              "the dialog opens with 30, # and the list #, IFR, VFR on #");
        Check(TextOf(::GetDlgItem(dialog, IDCANCEL)) == "Abbrechen", "the cancel button reads Abbrechen");

        SetText(::GetDlgItem(dialog, 1002), "50");
        SetText(::GetDlgItem(dialog, 1003), "eddf");
        ::SendMessageW(list, LB_SETCURSEL, 1, 0);
        ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        Check(DialogCloses(dialog), "OK closes the dialog");

        const std::string output = m_folder + "\\flightplans_50%_EDDF_IFR.txt";
        Check(WaitFor([&] { return ShowsScreen(m_main, kGrey, kDone); }), "the success screen names the output");
        // The path's lines, then one that says how many plans were kept: the
        // block of text under "written to file" is taller than the path.
        Check(WaitFor([&] {
                  const Picture shown(m_main);
                  const int left = shown.Width() / 2 - 260;
                  int bottom = shown.Height() / 2 - 20;
                  for (int blank = 0; blank < 10 && bottom < shown.Height(); ++bottom)
                      blank = shown.HasInk(left, bottom, shown.Width() - left, 1) ? 0 : blank + 1;
                  const int pathLines = static_cast<int>((m_folder + "\\flightplans_50%_EDDF_IFR.txt in current directory").size()) / 100 + 1;
                  return bottom - 10 - (shown.Height() / 2 - 20) > pathLines * 20;
              }),
              "a line under the result's path says how many flight plans were kept");
        SavePicture("windows-result");
        const std::string expected = ReadFile(m_expected);
        Check(!expected.empty() && ReadFile(output) == expected,
              "flightplans_50%_EDDF_IFR.txt holds what the Linux engine writes");
        const std::string folder = CurrentFolderOf(m_process.hProcess);
        Check(!folder.empty() && folder.find(m_folder) == std::string::npos,
              "the chosen file's folder does not become the program's own (it is " + folder + ")");

        // The dialog reads at most 3 and 4 characters of its fields.
        dialog = OpenParameterDialog(m_folder + "\\flightplans.txt");
        if (dialog) {
            SetText(::GetDlgItem(dialog, 1002), "1000");
            SetText(::GetDlgItem(dialog, 1003), "eddfx");
            ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        }
        Check(dialog && DialogCloses(dialog) && WaitFor([&] { return ShowsScreen(m_main, kGrey, kDone); })
                  && FileExists(m_folder + "\\flightplans_100%_EDDF.txt"),
              "1000 and eddfx are read as 100 and EDDF");
    }

    // The input of a run of many seconds, and an earlier result of it:
    // sixteen gigabytes in holes (on the Linux folder Wine runs in), with a
    // line end every two megabytes, more than the fastest machine reads in
    // half a second.
    std::pair<std::string, std::string> WriteLongRunInput()
    {
        const std::string big = m_folder + "\\big.txt";
        HANDLE file = ::CreateFileW(Widen(big).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        for (LONGLONG end = (2 << 20) - 1; file != INVALID_HANDLE_VALUE && end < (LONGLONG{16} << 30); end += 2 << 20) {
            LARGE_INTEGER at{};
            at.QuadPart = end;
            DWORD written = 0;
            ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
            ::WriteFile(file, "\n", 1, &written, nullptr);
        }
        ::CloseHandle(file);
        const std::string earlier = m_folder + "\\big_30%_.txt";
        std::ofstream(std::filesystem::path(Widen(earlier)), std::ios::binary) << "earlier result\r\n";
        return {big, earlier};
    }

    // Starts a run of many seconds; the dialog once it shows how far it is.
    HWND StartLongRun(const std::string& input)
    {
        HWND dialog = OpenParameterDialog(input);
        if (!dialog)
            return nullptr;
        ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        const bool progressed = WaitFor([&] {
            const std::string title = TextOf(dialog);
            return title.size() > 8 && title.compare(title.size() - 8, 8, " MB read") == 0;
        });
        return progressed ? dialog : nullptr;
    }

    // A run of many seconds keeps both windows answering, shows in the
    // dialog's title how far it is, and Abbrechen stops it, leaving the
    // earlier result as it was.
    void AnswersDuringALongRunAndStops()
    {
        const auto [big, earlier] = WriteLongRunInput();
        HWND dialog = OpenParameterDialog(big);
        Check(dialog != nullptr, "the dialog \"Parameter\" opens for a file of 16 GB");
        if (!dialog)
            return;
        ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        bool answered = true;
        bool progressed = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (::IsWindow(dialog) && !progressed && std::chrono::steady_clock::now() < deadline) {
            DWORD_PTR result = 0;
            for (HWND window : {m_main, dialog}) {
                answered = answered && (!::IsWindow(window)
                                        || ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result));
            }
            const std::string title = TextOf(dialog);
            progressed = title.size() > 8 && title.compare(title.size() - 8, 8, " MB read") == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Check(progressed, "a long run shows in the dialog's title how far it is");
        Check(answered, "both windows answer throughout the run");
        // Enlarged meanwhile, the main window paints its new part.
        ::SetWindowPos(m_main, nullptr, 0, 0, 960, 720, SWP_NOMOVE | SWP_NOZORDER);
        Check(::IsWindow(dialog) && WaitFor([&] {
                  const Picture shown(m_main);
                  return shown.Width() > 900 && shown.At(shown.Width() - 20, shown.Height() - 20) == RGB(0, 0, 255);
              }),
              "a window enlarged during the run paints its new part");
        if (::IsWindow(dialog))
            ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
        Check(DialogCloses(dialog) && WaitFor([&] { return ShowsScreen(m_main, kGrey, kFailed); }),
              "Abbrechen stops the run, and the failure screen shows");
        Check(ReadFile(earlier) == "earlier result\r\n", "the earlier result stays as it was");
        ::SetWindowPos(m_main, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
        ::DeleteFileW(Widen(big).c_str());
        ::DeleteFileW(Widen(earlier).c_str());
    }

    // The result screen's texts stand relative to the client area's centre,
    // which a new size moves: nothing may stay at the old places.
    void RepaintsEverythingWhenEnlarged()
    {
        const auto resize = [&](int width, int height) {
            ::SetWindowPos(m_main, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        };
        resize(600, 450);
        Check(WaitFor([&] { return ShowsScreen(m_main, kGrey, kDone); }), "the result screen shows in a smaller window");
        const Picture small(m_main);
        const int oldX = small.Width() / 2 - 260;
        const int oldY = small.Height() / 2 - 60;
        resize(800, 600);
        Check(WaitFor([&] {
                  const Picture large(m_main);
                  return large.Width() > small.Width() && ShowsScreen(m_main, kGrey, kDone)
                      && !large.HasInk(oldX, oldY, 60, 20);
              }),
              "enlarging the window leaves no text at its old place");
    }

    void FailsWithoutWritingWhenCancelledOrMissing()
    {
        ::PostMessageW(m_main, WM_COMMAND, 40001, 0);
        HWND files = WaitForDialog(m_process.dwProcessId, [](const std::string& title) { return title != "Parameter" && !title.empty(); });
        ::PostMessageW(files, WM_COMMAND, IDCANCEL, 0);
        Check(files && WaitFor([&] { return ShowsFailure(m_main); }), "cancelling the open-file dialog shows the failure screen");

        const std::string input = m_folder + "\\flightplans.txt";
        HWND dialog = OpenParameterDialog(input);
        if (dialog)
            ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
        Check(dialog && DialogCloses(dialog) && WaitFor([&] { return ShowsFailure(m_main); })
                  && !FileExists(m_folder + "\\flightplans_30%_.txt"),
              "Abbrechen shows the failure screen and writes nothing");
        // A cancel gives no reason, a failed run one, under the failure's line.
        const auto reasonShows = [&] {
            const Picture shown(m_main);
            return shown.HasInk(shown.Width() / 2 - 180, shown.Height() / 2 - 20, 60, 20);
        };
        Check(!reasonShows(), "a cancel gives no reason");

        dialog = OpenParameterDialog(m_folder + "\\missing.txt");
        if (dialog)
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        Check(dialog && DialogCloses(dialog) && WaitFor([&] { return ShowsFailure(m_main); })
                  && !FileExists(m_folder + "\\missing_30%_.txt"),
              "a typed missing file shows the failure screen and writes nothing");
        Check(WaitFor(reasonShows), "and says why under it");

        // A reason too long for the window goes on on the next line.
        dialog = OpenParameterDialog(m_folder + "\\Flightplans_Lufthansa_Summer2026_complete_weekly.txt");
        if (dialog)
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        Check(dialog && DialogCloses(dialog) && WaitFor([&] {
                  const Picture shown(m_main);
                  const int y = shown.Height() / 2 - 20;
                  return ShowsFailure(m_main) && shown.HasInk(shown.Width() / 2 - 180, y + 24, 60, 20)
                      && !shown.HasInk(shown.Width() - 8, y, 8, 100);
              }),
              "a long reason wraps onto the next line instead of running past the edge");
    }

    // A folder deep enough that the result's path cannot fit the window.
    void ShortensALongPathInTheMiddle()
    {
        const std::string folder = m_folder + "\\" + std::string(70, 'd') + "\\" + std::string(70, 'e');
        ::CreateDirectoryW(Widen(m_folder + "\\" + std::string(70, 'd')).c_str(), nullptr);
        ::CreateDirectoryW(Widen(folder).c_str(), nullptr);
        ::CopyFileW(Widen(m_folder + "\\flightplans.txt").c_str(), Widen(folder + "\\flightplans.txt").c_str(), FALSE);
        HWND dialog = OpenParameterDialog(folder + "\\flightplans.txt");
        if (dialog)
            ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        const auto nameLineEndsBeforeTheEdge = [&] {
            const Picture shown(m_main);
            const int y = shown.Height() / 2 - 20;
            return ShowsScreen(m_main, kGrey, kDone) && !shown.HasInk(shown.Width() - 8, y, 8, 20)
                && shown.HasInk(shown.Width() - 160, y, 150, 20);
        };
        Check(dialog && DialogCloses(dialog) && FileExists(folder + "\\flightplans_30%_.txt"),
              "a reduce in a deep folder succeeds");
        Check(WaitFor(nameLineEndsBeforeTheEdge), "a path too long for the window ends just before its edge");
    }

    void CloseAsksFirst()
    {
        for (const int answer : {IDCANCEL, IDOK}) {
            if (answer == IDCANCEL)
                PressAlt(m_main, 'C');
            else
                ::PostMessageW(m_main, WM_COMMAND, 40003, 0);
            HWND box = WaitForDialog(m_process.dwProcessId, [](const std::string& title) { return title.empty(); });
            std::string question;
            for (HWND child : box ? DescendantsOf(box) : std::vector<HWND>()) {
                if (ClassOf(child) == "Static" && !TextOf(child).empty())
                    question = TextOf(child);
            }
            Check(question == "Programm beenden?", "Close asks \"Programm beenden?\" under an empty title");
            Check(::GetDlgItem(box, IDOK) && ::GetDlgItem(box, IDCANCEL), "the question offers OK and Cancel");
            ::PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(answer), 0);
            if (answer == IDCANCEL) {
                Check(WaitFor([&] { return !::IsWindow(box); }) && ::IsWindow(m_main), "Cancel keeps the program running");
            }
        }
        ExpectExitCodeZero();
    }

    // WM_CLOSE, as Task Manager's "End task" and taskkill send it, while the
    // open-file dialog or the dialog "Parameter" is open.
    void ClosesCleanlyWhileADialogIsOpen()
    {
        // Wine's heap checks make a use of freed memory crash at once.
        ::SetEnvironmentVariableW(L"WINEDEBUG", L"warn+heap");
        for (const bool parameters : {false, true}) {
            m_main = nullptr;
            if (!Start())
                return;
            HWND dialog = nullptr;
            if (parameters) {
                dialog = OpenParameterDialog(m_folder + "\\flightplans.txt");
            } else {
                ::PostMessageW(m_main, WM_COMMAND, 40001, 0);
                dialog = WaitForDialog(m_process.dwProcessId, [](const std::string& title) { return title != "Parameter" && !title.empty(); });
            }
            ::PostMessageW(m_main, WM_CLOSE, 0, 0);
            Check(dialog && DialogCloses(dialog), std::string("a close request ends ") + (parameters ? "the dialog \"Parameter\"" : "the open-file dialog"));
            ExpectExitCodeZero("then the program ends with exit code 0");
            Check(!FileExists(m_folder + "\\flightplans_30%_.txt"), "and nothing is written");
        }
    }

    // The Close command during a run (posted, as a tool would, after Start
    // and Info, which are dropped), and a close request while Windows hides
    // the dialog as it does when its owner is minimised: each stops the run,
    // the earlier result stays, and the program ends; the Close command
    // asks first, once the run has stopped.
    void StopsARunAtEveryClose()
    {
        for (const bool command : {true, false}) {
            m_main = nullptr;
            if (!Start())
                return;
            const auto [big, earlier] = WriteLongRunInput();
            HWND dialog = StartLongRun(big);
            const std::string what = command ? "the Close command during a run" : "a close request while the dialog is hidden";
            Check(dialog != nullptr, what + ": the run shows how far it is");
            if (!dialog)
                return;
            if (command) {
                for (const WPARAM id : {40001, 40002, 40003})
                    ::PostMessageW(m_main, WM_COMMAND, id, 0);
                Check(DialogCloses(dialog), what + " ends the dialog");
                HWND box = WaitForDialog(m_process.dwProcessId, [](const std::string& title) { return title.empty(); });
                Check(box && ReadFile(earlier) == "earlier result\r\n" && ShowsFailure(m_main),
                      what + " stops the run, then asks");
                ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            } else {
                ::ShowOwnedPopups(m_main, FALSE);
                Check(!::IsWindowVisible(dialog), "the dialog is hidden");
                ::PostMessageW(m_main, WM_CLOSE, 0, 0);
            }
            ExpectExitCodeZero((what + ": the program ends with exit code 0").c_str());
            Check(ReadFile(earlier) == "earlier result\r\n", what + ": the earlier result stays as it was");
            ::DeleteFileW(Widen(big).c_str());
            ::DeleteFileW(Widen(earlier).c_str());
        }
    }

    void ExpectExitCodeZero(const char* what = "OK ends the program with exit code 0")
    {
        DWORD exitCode = STILL_ACTIVE;
        const bool ended = ::WaitForSingleObject(m_process.hProcess, 10000) == WAIT_OBJECT_0
                        && ::GetExitCodeProcess(m_process.hProcess, &exitCode);
        Check(ended && exitCode == 0, what);
        ::CloseHandle(m_process.hProcess);
    }

    std::string m_program;
    std::string m_folder;
    std::string m_expected;
    std::string m_pictures;
    PROCESS_INFORMATION m_process{};
    HWND m_main = nullptr;
};

// The uninstaller's pages are one dialog whose button 1 goes on: first
// "Uninstall", at the end "Close".
int UninstallLeavingLastPage(int seconds, std::wstring commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        Check(false, Narrow(commandLine) + " starts");
        return g_failures;
    }
    const auto nextButtonReads = [&](const char* text) {
        HWND dialog = WaitForDialog(process.dwProcessId, [](const std::string&) { return true; });
        HWND next = dialog ? ::GetDlgItem(dialog, IDOK) : nullptr;
        const bool reads = WaitFor([&] { return next && TextOf(next) == text && ::IsWindowEnabled(next); });
        return reads ? dialog : nullptr;
    };
    HWND dialog = nextButtonReads("&Uninstall");
    Check(dialog != nullptr, "the uninstaller asks to confirm");
    if (dialog)
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    dialog = nextButtonReads("&Close");
    Check(dialog != nullptr, "the uninstaller shows its completion page");
    // The user looks away: this wait is the case under test.
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    if (dialog)
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    DWORD exitCode = STILL_ACTIVE;
    const bool ended = ::WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0
                    && ::GetExitCodeProcess(process.hProcess, &exitCode);
    Check(ended, Narrow(commandLine) + " ends once closed");
    if (ended)
        std::printf("robot: %s exited with %lu\n", Narrow(commandLine).c_str(), exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return g_failures;
}

}  // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc == 4 && std::wstring(argv[1]) == L"--uninstall-leaving-last-page")
        return UninstallLeavingLastPage(std::stoi(argv[2]), argv[3]);
    if (argc >= 3 && std::wstring(argv[1]) == L"--start-and-close")
        return Robot(Narrow(argv[2]), {}, {}, {}).StartAndClose(std::vector<std::wstring>(argv + 3, argv + argc));
    if (argc < 4) {
        std::fprintf(stderr, "usage: robot ORVANTA_EXE WORK_FOLDER EXPECTED_OUTPUT [PICTURE_FOLDER]\n");
        return 2;
    }
    return Robot(Narrow(argv[1]), Narrow(argv[2]), Narrow(argv[3]), argc > 4 ? Narrow(argv[4]) : std::string()).Run();
}
