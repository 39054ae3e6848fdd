// Reads the program's resource script (.rc): its menu, dialog template, icon
// and version record, so that the Qt backend shows what windres compiles
// into the Windows program. It reads the one dialect that res/ is written
// in, strictly: whatever it does not know is an error, so that the two can
// never read the same script differently.
#pragma once

#include "types.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct MenuItemResource {
    std::string text;
    UINT id = 0;
};

struct MenuResource {
    int language = 0;
    std::vector<MenuItemResource> items;
};

struct DialogControlResource {
    std::string className;  // "BUTTON", "STATIC", "EDIT" or "LISTBOX"
    std::string text;
    int id = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    DWORD style = 0;
};

struct DialogResource {
    int language = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    DWORD style = 0;
    std::string caption;
    int fontPointSize = 0;
    std::string fontFace;
    std::vector<DialogControlResource> controls;
};

struct VersionResource {
    int language = 0;
    std::array<WORD, 4> fileVersion{};
    std::array<WORD, 4> productVersion{};
    std::string stringBlock;                     // like "040704b0": language and code page
    std::map<std::string, std::string> strings;  // FileDescription, ProductName, ...
    std::vector<DWORD> translation;              // language, code page pairs
};

struct ResourceScript {
    std::map<int, MenuResource> menus;
    std::map<int, DialogResource> dialogs;
    std::map<int, std::string> icons;  // file names, as written in the script
    std::optional<VersionResource> version;
};

struct ResourceScriptResult {
    ResourceScript script;
    std::string error;  // empty on success, else "FILE, line N: what was wrong"
};

// `readInclude` returns the text of a file named in #include "...", or
// nothing for the system headers that windres brings (afxres.h).
using ReadInclude = std::function<std::optional<std::string>(const std::string&)>;
ResourceScriptResult ParseResourceScript(const std::string& fileName, const std::string& text,
                                         const ReadInclude& readInclude);
