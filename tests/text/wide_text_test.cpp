#include "wide_text.h"

#include <gtest/gtest.h>

namespace {

TEST(WideText, NamesGoThereAndBackUnchanged)
{
    const struct {
        const char* name;
        std::u16string wide;
        std::string narrow;
    } cases[] = {
        {"ASCII", u"plans.txt", "plans.txt"},
        {"empty", u"", ""},
        {"German", u"Verkehrspl\u00e4ne", "Verkehrspl\xC3\xA4ne"},
        {"Greek and CJK", u"\u03A9\u822A", "\xCE\xA9\xE8\x88\xAA"},
        {"beyond the BMP", u"\U0001F6EB.txt", "\xF0\x9F\x9B\xAB.txt"},
        {"a high surrogate alone", std::u16string(u"a") + char16_t(0xD83D) + u"b", "a\xED\xA0\xBD" "b"},
        {"a low surrogate alone", std::u16string(1, char16_t(0xDEEB)) + u".txt", "\xED\xBB\xAB.txt"},
        {"a high surrogate at the end", std::u16string(u"x") + char16_t(0xD800), "x\xED\xA0\x80"},
        {"two high surrogates", std::u16string{char16_t(0xD800), char16_t(0xDBFF)}, "\xED\xA0\x80\xED\xAF\xBF"},
        {"a low before a high", std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "\xED\xB0\x80\xED\xA0\x80"},
        {"NUL inside", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NarrowText(c.wide), c.narrow);
        EXPECT_EQ(WidenText(c.narrow), c.wide);
    }
}

TEST(WideText, BytesThatAreNoTextAreRefused)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a Latin-1 byte", "Fl\xFC" "ge"},
        {"a lone continuation byte", "\x80"},
        {"a cut sequence", "\xE8\x88"},
        {"an overlong slash", "\xC0\xAF"},
        {"an overlong three-byte form", "\xE0\x80\xAF"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"a pair written as two surrogates", "\xED\xA0\xBD\xED\xBB\xAB"},
        {"a byte that never starts one", "\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(WidenText(c.bytes).has_value());
    }
}

}  // namespace
