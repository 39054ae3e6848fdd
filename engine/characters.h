// Characters of a UTF-8 text, counted the same way wherever a limit or a cut
// is counted in characters: a byte that is no part of a valid UTF-8 sequence,
// such as a letter of an 8-bit code page, is a character of its own.
#pragma once

#include <cstddef>
#include <string_view>

// The length in bytes of the character that starts at `text[at]`.
std::size_t CharacterLength(std::string_view text, std::size_t at);

std::size_t CharacterCount(std::string_view text);
