// The robot's hands and eyes for windows: finding another process's windows,
// reading their texts, typing and pressing keys, and the files they write.
#pragma once

#include "windows_api.h"

#include "wide_text.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>


inline int g_failures = 0;

inline void Check(bool condition, const std::string& what)
{
    std::printf("%s: %s\n", condition ? "ok" : "FAIL", what.c_str());
    std::fflush(stdout);
    g_failures += condition ? 0 : 1;
}

// Polls until the condition holds or ten seconds have passed.
inline bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

inline std::wstring Widen(const std::string& text)
{
    return WidenToSystem(text).value_or(std::wstring());
}

inline std::string Narrow(const std::wstring& text)
{
    return NarrowFromSystem(text);
}

inline std::string TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return Narrow(text);
}

inline std::string ClassOf(HWND window)
{
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return Narrow(name);
}

inline void SetText(HWND window, const std::string& text)
{
    ::SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

struct WindowSearch {
    DWORD process;
    std::vector<HWND> found;
};

// Window enumeration callbacks are stdcall on 32-bit Windows, which a lambda is not.
inline BOOL CALLBACK CollectVisibleWindowOfProcess(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && ::IsWindowVisible(window))
        search->found.push_back(window);
    return TRUE;
}

inline BOOL CALLBACK CollectWindow(HWND window, LPARAM data)
{
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

inline std::vector<HWND> TopLevelWindowsOf(DWORD process)
{
    WindowSearch search{process, {}};
    ::EnumWindows(CollectVisibleWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline std::vector<HWND> DescendantsOf(HWND parent)
{
    std::vector<HWND> found;
    ::EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The current folder of another process, read from its process parameters
// as a debugger reads them.
inline std::string CurrentFolderOf(HANDLE process)
{
    struct BasicInformation {
        void* exitStatus;
        void* environmentBlock;
        void* affinityAndPriority[2];
        ULONG_PTR processId;
        ULONG_PTR parentProcessId;
    } basic{};
    using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    if (!query || query(process, 0, &basic, sizeof basic, nullptr) != 0)
        return {};
    // The environment block's fifth pointer leads to the parameters, whose
    // current folder follows four fields and five pointers.
    void* parameters = nullptr;
    struct {
        USHORT length;
        USHORT maximumLength;
        wchar_t* buffer;
    } folder{};
    const auto read = [process](const void* at, void* into, std::size_t size) {
        return ::ReadProcessMemory(process, at, into, size, nullptr) != 0;
    };
    if (!read(static_cast<char*>(basic.environmentBlock) + 4 * sizeof(void*), &parameters, sizeof parameters)
        || !read(static_cast<char*>(parameters) + 16 + 5 * sizeof(void*), &folder, sizeof folder))
        return {};
    std::wstring text(folder.length / sizeof(wchar_t), L'\0');
    return read(folder.buffer, text.data(), folder.length) ? Narrow(text) : std::string();
}

// The process's visible dialog (class #32770) with that title, waited for.
inline HWND WaitForDialog(DWORD process, const std::function<bool(const std::string&)>& titleMatches)
{
    HWND dialog = nullptr;
    WaitFor([&] {
        for (HWND window : TopLevelWindowsOf(process)) {
            if (ClassOf(window) == "#32770" && titleMatches(TextOf(window))) {
                dialog = window;
                return true;
            }
        }
        return false;
    });
    return dialog;
}

// Presses Alt and the key in the window, as a user picks a menu item.
inline void PressAlt(HWND window, WORD key)
{
    ::SetForegroundWindow(window);
    INPUT keys[4] = {};
    for (INPUT& input : keys)
        input.type = INPUT_KEYBOARD;
    keys[0].ki.wVk = VK_MENU;
    keys[1].ki.wVk = key;
    keys[2].ki.wVk = key;
    keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
    keys[3].ki.wVk = VK_MENU;
    keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(4, keys, sizeof(INPUT));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(std::filesystem::path(Widen(path)), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline bool FileExists(const std::string& path)
{
    return ::GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}
