// How Windows programs match "*" and "?" in file names, as cmd.exe's dir does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether `name` matches `pattern`: "*" stands for any run of characters,
// "?" for any one, letters match whatever their case as the file system
// compares them, and a pattern that ends in ".*" also matches the name
// without that part, so that "*.*" matches every name. The work is bounded
// by the product of the lengths; `steps`, when given, counts it.
bool MatchesFilePattern(std::wstring_view name, std::wstring_view pattern, std::size_t* steps = nullptr);

// The path a search in `folder` (as typed, possibly relative or empty) goes
// to the system as: absolute and with the long-path prefix, ending in "*".
std::wstring SearchPathIn(const std::wstring& folder);
