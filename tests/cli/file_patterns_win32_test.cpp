// How orvanta-reduce matches "*" and "?" on Windows: as cmd.exe's dir does,
// whatever the case of any letter, and never in more steps than the lengths'
// product allows.
#include "file_patterns_win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FilePattern, MatchesAsWindowsDoes)
{
    const struct {
        const wchar_t* name;
        const wchar_t* pattern;
        bool matches;
    } cases[] = {
        {L"plans.txt", L"*.txt", true},
        {L"plans.TXT", L"*.txt", true},
        {L"plans.txt.bak", L"*.txt", false},
        {L"\u00c4pfel.txt", L"\u00e4*.txt", true},
        {L"\u00e4pfel.txt", L"\u00c4*.TXT", true},
        {L"\u0394\u03b5\u03bb\u03c4\u03b1.txt", L"\u03b4*", true},
        {L"\u0416.txt", L"\u0436.txt", true},
        {L"plans", L"*.*", true},
        {L"plans.txt", L"*.*", true},
        {L"plans", L"plans.*", true},
        {L"plansx", L"plans.*", false},
        {L"winter.txt", L"w?nt*.TXT", true},
        {L"wnter.txt", L"w?nt*.txt", false},
        {L"a", L"?", true},
        {L"ab", L"?", false},
        // "*." finds the names without an extension.
        {L"plans", L"*.", true},
        {L"plans.txt", L"*.", false},
        {L"a.b.c", L"*.c", true},
        {L"a.b.c", L"*.b", false},
        // "?" matches nothing before the extension or the end, never a ".".
        {L"x.txt", L"x?.txt", true},
        {L"xy.txt", L"x?.txt", true},
        {L"xyz.txt", L"x?.txt", false},
        {L"x.txt", L"x??.txt", true},
        {L"x", L"x?", true},
        {L"x.y", L"x?y", false},
        {L"plans.t", L"plans.t??", true},
        {L"", L"*", true},
        {L"", L"", true},
        {L"a", L"", false},
        {L"abc", L"a*b*c*", true},
        {L"abcb", L"*b", true},
        {L"abcd", L"*b", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesFilePattern(c.name, c.pattern), c.matches)
            << "name \"" << testing::PrintToString(std::wstring(c.name)) << "\", pattern "
            << testing::PrintToString(std::wstring(c.pattern));
    }
}

TEST(FilePattern, APathologicalPatternEndsInFewSteps)
{
    const std::wstring name(60, L'a');
    const std::wstring pattern = L"*a*a*a*a*a*b";
    std::size_t steps = 0;
    EXPECT_FALSE(MatchesFilePattern(name, pattern, &steps));
    EXPECT_LE(steps, (name.size() + 1) * (pattern.size() + 1));
}

TEST(FilePattern, ASearchInADeepFolderGoesWithTheLongPathPrefix)
{
    const std::wstring deep = L"C:\\" + std::wstring(150, L'd') + L"\\" + std::wstring(150, L'e') + L"\\";
    const std::wstring search = SearchPathIn(deep);
    EXPECT_EQ(search, L"\\\\?\\" + deep + L"*");
    EXPECT_TRUE(SearchPathIn(L"").starts_with(L"\\\\?\\"));
    EXPECT_TRUE(SearchPathIn(L"").ends_with(L"\\*"));
}

}  // namespace
