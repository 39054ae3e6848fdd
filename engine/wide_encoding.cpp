#include "flight_plan_reduction.h"

namespace {

// Whether the bytes read as units of `width` bytes, in the given byte order,
// hold text: at least two units, and a quarter of them, are characters from
// U+0001 to U+00FF, whose other bytes are all NUL. Every line end is such a
// unit, and so is nearly every character of a flight plan, whatever language
// the comments are in; 8-bit text holds NULs at most here and there.
bool IsTextInUnits(std::string_view bytes, std::size_t width, bool bigEndian)
{
    const std::size_t units = bytes.size() / width;
    std::size_t latin1Units = 0;
    for (std::size_t at = 0; at + width <= bytes.size(); at += width) {
        const std::size_t low = bigEndian ? at + width - 1 : at;
        bool latin1 = bytes[low] != '\0';
        for (std::size_t i = at; i < at + width && latin1; ++i)
            latin1 = i == low || bytes[i] == '\0';
        latin1Units += latin1 ? 1 : 0;
    }
    return latin1Units >= 2 && latin1Units * 4 >= units;
}

}  // namespace

WideEncoding DetectWideEncoding(std::string_view firstBytes)
{
    // The UTF-32 little-endian mark begins with the UTF-16 one, and UTF-32
    // text read as UTF-16 looks like text with a NUL after each character.
    if (firstBytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) || firstBytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))
        || IsTextInUnits(firstBytes, 4, false) || IsTextInUnits(firstBytes, 4, true))
        return WideEncoding::Utf32;
    if (firstBytes.starts_with("\xFF\xFE") || firstBytes.starts_with("\xFE\xFF") || IsTextInUnits(firstBytes, 2, false)
        || IsTextInUnits(firstBytes, 2, true))
        return WideEncoding::Utf16;
    return WideEncoding::None;
}
