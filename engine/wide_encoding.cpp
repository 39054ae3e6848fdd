#include "flight_plan_reduction.h"

namespace {

// Whether the bytes are units of `width` bytes, each an ASCII character other
// than NUL at `charAt` and NULs around it, up to the first line's end, for
// at least two units: the first line of such a file, in such an encoding.
bool IsAsciiInUnits(std::string_view bytes, std::size_t width, std::size_t charAt)
{
    std::size_t units = 0;
    for (std::size_t at = 0; at + width <= bytes.size(); at += width) {
        for (std::size_t i = 0; i < width; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[at + i]);
            if (i == charAt ? byte == 0 || byte > 0x7F : byte != 0)
                return false;
        }
        ++units;
        if (bytes[at + charAt] == '\n')
            break;
    }
    return units >= 2;
}

}  // namespace

WideEncoding DetectWideEncoding(std::string_view firstBytes)
{
    // The UTF-32 little-endian mark begins with the UTF-16 one.
    if (firstBytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) || firstBytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))
        || IsAsciiInUnits(firstBytes, 4, 0) || IsAsciiInUnits(firstBytes, 4, 3))
        return WideEncoding::Utf32;
    if (firstBytes.starts_with("\xFF\xFE") || firstBytes.starts_with("\xFE\xFF") || IsAsciiInUnits(firstBytes, 2, 0)
        || IsAsciiInUnits(firstBytes, 2, 1))
        return WideEncoding::Utf16;
    return WideEncoding::None;
}
