// The wide encodings a run refuses to read as lines of bytes.
#pragma once

#include <cstddef>
#include <string_view>

// Which wide encoding a file's first bytes show, if any, by a byte-order mark
// or by where their NULs stand, whatever the script of the text: its line
// ends as wide units, or (UTF-32) NULs in the highest byte of every unit.
// Text in UTF-16 or UTF-32 cannot be reduced as lines of bytes.
enum class WideEncoding { None, Utf16, Utf32 };
WideEncoding DetectWideEncoding(std::string_view firstBytes);
// How many first bytes DetectWideEncoding wants to see, where the file has
// them: enough for the first flight plans after a long comment.
inline constexpr std::size_t WIDE_ENCODING_SAMPLE = 4096;
