/*
 * Serves the Qt backend's shared services. It reads files from the Qt resource system under one
 * folder, and parses the program's resource script once, on first use. It runs the application's
 * message loop and ends it on request, and it keeps a registry of window classes under generated
 * names. The running flag set around the loop lets a request to end it be dropped when no loop
 * runs.
 */
#include "qt_backend.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <map>

namespace {

bool g_messageLoopRunning = false;

constexpr const char* kResourceFolder = ":/res/";
constexpr const char* kResourceScript = "app.rc";

// Gives nullopt when the file cannot be opened. It is also handed to ParseResourceScript to read
// the files that the script names.
std::optional<std::string> ReadResourceFile(const std::string& fileName)
{
    QFile file(ResourcePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}

std::map<std::string, WindowClassInfo>& WindowClasses()
{
    // A function-local static, so the map exists before the first registration whatever order
    // static initialisation takes.
    static std::map<std::string, WindowClassInfo> classes;
    return classes;
}

}  // namespace

QString ResourcePath(const std::string& fileName)
{
    return QString(kResourceFolder) + QString::fromStdString(fileName);
}

const ResourceScript& AfxGetResourceScript()
{
    // Built once, on the first call. A missing or unreadable script is reported on stderr once and
    // is not retried; callers then see an empty or partly filled script.
    static const ResourceScript script = [] {
        const std::optional<std::string> text = ReadResourceFile(kResourceScript);
        if (!text) {
            std::fprintf(stderr, "The program's resource script is missing.\n");
            return ResourceScript{};
        }
        ResourceScriptResult result = ParseResourceScript(kResourceScript, *text, ReadResourceFile);
        if (!result.error.empty())
            std::fprintf(stderr, "The program's resource script cannot be read: %s\n", result.error.c_str());
        // The parsed script is returned even when an error was reported, so whatever was read
        // before the error stays usable.
        return std::move(result.script);
    }();
    return script;
}

void RunMessageLoop()
{
    g_messageLoopRunning = true;
    QApplication::exec();
    g_messageLoopRunning = false;
}

void AfxEndMessageLoop()
{
    // Qt remembers a quit asked for outside its loop and would end every
    // later modal loop at once; only a running loop may be told to end.
    if (g_messageLoopRunning)
        QCoreApplication::exit(0);
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    char name[96];
    // Equal arguments always give the same name. snprintf truncates anything past the 95
    // characters that fit.
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                  static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    // try_emplace keeps the first entry for a name and returns the existing key. std::map nodes
    // never move, so every c_str returned here stays valid as more classes are added.
    const auto entry = WindowClasses().try_emplace(name, WindowClassInfo{nClassStyle, hCursor, hbrBackground, hIcon});
    return entry.first->first.c_str();
}

const WindowClassInfo* FindWindowClass(LPCTSTR name)
{
    const auto found = WindowClasses().find(name);
    return found == WindowClasses().end() ? nullptr : &found->second;
}
