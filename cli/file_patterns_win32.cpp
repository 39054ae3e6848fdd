#include "file_patterns_win32.h"

#include "windows_paths.h"

#include <algorithm>
#include <vector>

namespace {

bool SameLetter(wchar_t a, wchar_t b)
{
    return a == b || ::CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
}

// What a character of a pattern stands for, as Windows reads it before a
// search: "*" before a "." stops at the name's last "."; "?" matches nothing
// where the name has a "." or has ended; a "." before "*", "?" or the end
// also matches the end of a name without one. So "*." finds names without
// an extension, "*.*" every name, and "x?.txt" also x.txt.
enum class Token { Letter, AnyRun, RunToLastDot, AnyOne, DotOrEnd };

std::vector<Token> Tokens(std::wstring_view pattern)
{
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t next = i + 1 < pattern.size() ? pattern[i + 1] : L'\0';
        switch (pattern[i]) {
        case L'*':
            tokens.push_back(next == L'.' ? Token::RunToLastDot : Token::AnyRun);
            break;
        case L'?':
            tokens.push_back(Token::AnyOne);
            break;
        case L'.':
            tokens.push_back(next == L'*' || next == L'?' || next == L'\0' ? Token::DotOrEnd : Token::Letter);
            break;
        default:
            tokens.push_back(Token::Letter);
        }
    }
    return tokens;
}

}  // namespace

bool MatchesFilePattern(std::wstring_view name, std::wstring_view pattern, std::size_t* steps)
{
    const std::vector<Token> tokens = Tokens(pattern);
    const std::size_t lastDot = name.rfind(L'.');
    // reached[p]: the pattern's first p characters match the name's first n.
    // Each step takes the name one character further for every place in the
    // pattern, so the work is bounded by the product of the lengths.
    std::vector<char> reached(pattern.size() + 1, 0);
    std::vector<char> next(pattern.size() + 1, 0);
    // Places that match without taking a character are reached at once.
    const auto close = [&](std::vector<char>& places, std::size_t n) {
        for (std::size_t p = 0; p < tokens.size(); ++p) {
            if (!places[p])
                continue;
            const bool atDotOrEnd = n == name.size() || name[n] == L'.';
            if (tokens[p] == Token::AnyRun || tokens[p] == Token::RunToLastDot
                || (tokens[p] == Token::AnyOne && atDotOrEnd) || (tokens[p] == Token::DotOrEnd && n == name.size()))
                places[p + 1] = 1;
        }
    };
    reached[0] = 1;
    close(reached, 0);
    for (std::size_t n = 0; n < name.size(); ++n) {
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t p = 0; p < tokens.size(); ++p) {
            if (steps)
                ++*steps;
            if (!reached[p])
                continue;
            switch (tokens[p]) {
            case Token::AnyRun:
                next[p] = 1;
                break;
            case Token::RunToLastDot:
                if (n != lastDot)
                    next[p] = 1;
                break;
            case Token::AnyOne:
                if (name[n] != L'.')
                    next[p + 1] = 1;
                break;
            case Token::DotOrEnd:
                if (name[n] == L'.')
                    next[p + 1] = 1;
                break;
            case Token::Letter:
                if (SameLetter(pattern[p], name[n]))
                    next[p + 1] = 1;
                break;
            }
        }
        reached.swap(next);
        close(reached, n + 1);
    }
    return reached[tokens.size()] != 0;
}

std::wstring SearchPathIn(const std::wstring& folder)
{
    return ExtendedLengthPath((folder.empty() ? std::wstring(L".\\") : folder) + L"*");
}
