#include "wide_text.h"

#include "utf8.h"

std::optional<std::u16string> WidenText(std::string_view text)
{
    std::u16string wide;
    wide.reserve(text.size());
    bool afterHighSurrogate = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto [point, length] = DecodeUtf8At(text, at, Surrogates::Taken);
        if (length == 0)
            return std::nullopt;
        at += length;
        const bool surrogate = point >= SURROGATE_FIRST && point <= SURROGATE_LAST;
        // A pair written as two surrogates is the long form of one code
        // point, which WTF-8 writes in four bytes.
        if (surrogate && afterHighSurrogate && point >= LOW_SURROGATE_FIRST)
            return std::nullopt;
        afterHighSurrogate = surrogate && point < LOW_SURROGATE_FIRST;
        if (point < 0x10000) {
            wide += static_cast<char16_t>(point);
        } else {
            wide += static_cast<char16_t>(SURROGATE_FIRST + ((point - 0x10000) >> 10));
            wide += static_cast<char16_t>(LOW_SURROGATE_FIRST + ((point - 0x10000) & 0x3FF));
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
        const bool high = unit >= SURROGATE_FIRST && unit < LOW_SURROGATE_FIRST;
        if (high && at + 1 < text.size() && text[at + 1] >= LOW_SURROGATE_FIRST && text[at + 1] <= SURROGATE_LAST) {
            AppendUtf8(narrow, 0x10000 + ((unit - SURROGATE_FIRST) << 10) + (text[++at] - LOW_SURROGATE_FIRST));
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
