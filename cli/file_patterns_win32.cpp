#include "file_patterns_win32.h"

#include "windows_paths.h"

namespace {

bool SameLetter(wchar_t a, wchar_t b)
{
    return a == b || ::CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
}

// Greedy, going back only to the last "*" met.
bool MatchesGreedily(std::wstring_view name, std::wstring_view pattern, std::size_t* steps)
{
    constexpr std::size_t kNone = std::wstring_view::npos;
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t star = kNone;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (steps)
            ++*steps;
        if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == L'?' || SameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != kNone) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool MatchesFilePattern(std::wstring_view name, std::wstring_view pattern, std::size_t* steps)
{
    return MatchesGreedily(name, pattern, steps)
        || (pattern.ends_with(L".*") && MatchesGreedily(name, pattern.substr(0, pattern.size() - 2), steps));
}

std::wstring SearchPathIn(const std::wstring& folder)
{
    return ExtendedLengthPath((folder.empty() ? std::wstring(L".\\") : folder) + L"*");
}
