#include "wide_text.h"

namespace {

constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kSurrogateLast = 0xDFFF;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The code point that starts at `at`, and its length in bytes; a length of 0
// for bytes that are not the shortest form of a code point.
std::pair<char32_t, std::size_t> DecodeAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t point = 0;
    if (lead < 0x80)
        return {lead, 1};
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return {0, 0};
    }
    if (at + length > text.size())
        return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i)))
            return {0, 0};
        point = point << 6 | (byte(i) & 0x3F);
    }
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < shortest[length] || point > 0x10FFFF)
        return {0, 0};
    return {point, length};
}

void AppendUtf8(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

std::optional<std::u16string> WidenText(std::string_view text)
{
    std::u16string wide;
    wide.reserve(text.size());
    bool afterHighSurrogate = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto [point, length] = DecodeAt(text, at);
        if (length == 0)
            return std::nullopt;
        at += length;
        const bool surrogate = point >= kSurrogateFirst && point <= kSurrogateLast;
        // A pair written as two surrogates is the long form of one code
        // point, which WTF-8 writes in four bytes.
        if (surrogate && afterHighSurrogate && point >= kLowSurrogateFirst)
            return std::nullopt;
        afterHighSurrogate = surrogate && point < kLowSurrogateFirst;
        if (point < 0x10000) {
            wide += static_cast<char16_t>(point);
        } else {
            wide += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    return wide;
}

std::string NarrowText(std::u16string_view text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char32_t unit = text[at];
        const bool high = unit >= kSurrogateFirst && unit < kLowSurrogateFirst;
        if (high && at + 1 < text.size() && text[at + 1] >= kLowSurrogateFirst && text[at + 1] <= kSurrogateLast) {
            AppendUtf8(narrow, 0x10000 + ((unit - kSurrogateFirst) << 10) + (text[++at] - kLowSurrogateFirst));
            continue;
        }
        AppendUtf8(narrow, unit);
    }
    return narrow;
}

#ifdef _WIN32
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::optional<std::wstring> WidenToSystem(std::string_view text)
{
    const std::optional<std::u16string> wide = WidenText(text);
    if (!wide)
        return std::nullopt;
    return std::wstring(wide->begin(), wide->end());
}

std::string NarrowFromSystem(std::wstring_view text)
{
    return NarrowText(std::u16string(text.begin(), text.end()));
}
#endif
