// How Windows programs match "*" and "?" in file names, as cmd.exe's dir does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether `name` matches `pattern`, as a search for it in a folder finds it:
// "*" stands for any run of characters, "?" for any one but a ".", or for
// none where the name has a "." or has ended; letters match whatever their
// case as the file system compares them. A "." before "*", "?" or the
// pattern's end also matches a name without one, so that "*.*" matches every
// name and "*." the names without an extension. The work is bounded by the
// product of the lengths; `steps`, when given, counts it.
bool MatchesFilePattern(std::wstring_view name, std::wstring_view pattern, std::size_t* steps = nullptr);

// The path a search in `folder` (as typed, possibly relative or empty) goes
// to the system as: absolute and with the long-path prefix, ending in "*".
std::wstring SearchPathIn(const std::wstring& folder);
