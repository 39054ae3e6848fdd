#include "wide_encoding.h"

namespace {

// What a sample read as units of `width` bytes in one byte order shows.
struct UnitCounts {
    std::size_t units = 0;
    // Units whose byte for the lowest 8 bits is its only byte that is not
    // NUL: U+0001 to U+00FF, among them every line end, digit, comma and
    // blank, whatever script the rest of the text is in.
    std::size_t narrow = 0;
    // Line ends, U+000A, and units whose lowest 8 bits are those of a line
    // end: the line ends, and characters such as U+4E0A, far more rarely.
    std::size_t lineEnds = 0;
    std::size_t lowLineEndBytes = 0;
    // Units that are code points, U+0001 to U+10FFFF, and those of them in
    // the Basic Multilingual Plane, U+0001 to U+FFFF (for UTF-32).
    std::size_t codePoints = 0;
    std::size_t basicCodePoints = 0;
};

UnitCounts CountUnits(std::string_view bytes, std::size_t width, bool bigEndian)
{
    UnitCounts counts;
    for (std::size_t at = 0; at + width <= bytes.size(); at += width) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[bigEndian ? at + i : at + width - 1 - i]);
        ++counts.units;
        const bool narrow = value >= 0x01 && value <= 0xFF;
        counts.narrow += narrow ? 1 : 0;
        counts.lineEnds += value == 0x0A ? 1 : 0;
        counts.lowLineEndBytes += (value & 0xFF) == 0x0A ? 1 : 0;
        counts.codePoints += value >= 0x01 && value <= 0x10FFFF ? 1 : 0;
        counts.basicCodePoints += value >= 0x01 && value <= 0xFFFF ? 1 : 0;
    }
    return counts;
}

// UTF-32 is nothing but code points, each with its highest byte NUL, most
// of them with the next one NUL too; 8-bit text has few NULs, never a run of
// them in every fourth byte. UTF-16 text read as UTF-32 gives code points
// past U+FFFF at most.
bool IsUtf32(std::string_view bytes, bool bigEndian)
{
    const UnitCounts counts = CountUnits(bytes, 4, bigEndian);
    return counts.codePoints >= 2 && counts.codePoints * 8 >= counts.units * 7
        && counts.basicCodePoints * 2 >= counts.units;
}

// UTF-16 text, whatever its script, writes its line ends as narrow units,
// with the NUL always in the same byte of the unit; 8-bit text has its LFs
// without a NUL beside them, and its NULs, if any, where they happen to
// fall. A sample without any line end (one long first line) is told by its
// share of narrow units, as text in a Latin script shows.
bool IsUtf16(std::string_view bytes, bool bigEndian)
{
    const UnitCounts counts = CountUnits(bytes, 2, bigEndian);
    if (counts.narrow < 2)
        return false;
    if (counts.lowLineEndBytes == 0)
        return counts.narrow * 4 >= counts.units;
    return counts.lineEnds * 2 > counts.lowLineEndBytes;
}

}  // namespace

WideEncoding DetectWideEncoding(std::string_view firstBytes)
{
    // The UTF-32 little-endian mark begins with the UTF-16 one.
    if (firstBytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) || firstBytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))
        || IsUtf32(firstBytes, false) || IsUtf32(firstBytes, true))
        return WideEncoding::Utf32;
    if (firstBytes.starts_with("\xFF\xFE") || firstBytes.starts_with("\xFE\xFF") || IsUtf16(firstBytes, false)
        || IsUtf16(firstBytes, true))
        return WideEncoding::Utf16;
    return WideEncoding::None;
}
