// What a UTF-8 character is, for every part of the program. Its readings
// differ only in the UTF-16 surrogates, U+D800 to U+DFFF: text that people
// type refuses them, and WTF-8, which carries the Windows file names that
// hold a surrogate without its partner, takes them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The code points that UTF-16 gives to its pairs: a high surrogate, then a
// low one.
inline constexpr char32_t SURROGATE_FIRST = 0xD800;
inline constexpr char32_t LOW_SURROGATE_FIRST = 0xDC00;
inline constexpr char32_t SURROGATE_LAST = 0xDFFF;

enum class Surrogates { Refused, Taken };

// A code point and the length of its bytes; a length of 0 where the bytes
// are not the shortest form of a code point (or a surrogate refused).
struct Utf8Sequence {
    char32_t point = 0;
    std::size_t length = 0;
};

Utf8Sequence DecodeUtf8At(std::string_view text, std::size_t at, Surrogates surrogates);
void AppendUtf8(std::string& out, char32_t point);

// Characters counted the same way wherever a limit or a cut is counted in
// characters: a byte that starts no valid UTF-8 sequence, such as a letter
// of an 8-bit code page, is a character of its own.
std::size_t CharacterLength(std::string_view text, std::size_t at);
std::size_t CharacterCount(std::string_view text);
// Where the character that byte `at` belongs to starts (`at` itself at the
// end): a text cut there keeps whole characters.
std::size_t CharacterStartAtOrBefore(std::string_view text, std::size_t at);
// Only a to z are mapped: codes, types and names compared this way are plain
// ASCII, and nothing may depend on the user's locale.
constexpr char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string AsciiUpperCased(std::string_view text);
