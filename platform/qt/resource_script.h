// Reads the program's resource script (.rc): its menu, dialog template and
// icon, so that the Qt backend shows what windres compiles into the Windows
// program. It reads the one dialect that res/ is written in, strictly:
// whatever it does not know is an error, so that the two can never read the
// same script differently. The version record, which Windows alone shows,
// and the language are read past.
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
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    DWORD style = 0;
    std::string caption;
    int fontPointSize = 0;
    std::string fontFace;
    std::vector<DialogControlResource> controls;
};

struct ResourceScript {
    std::map<int, MenuResource> menus;
    std::map<int, DialogResource> dialogs;
    std::map<int, std::string> icons;  // file names, as written in the script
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
