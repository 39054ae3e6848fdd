// What a UTF-8 character is: the one rule behind every limit counted in
// characters and every conversion to UTF-16.
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, ACharacterIsAValidSequenceOrAByteOfItsOwn)
{
    const struct {
        const char* name;
        std::string text;
        std::size_t characters;
    } cases[] = {
        {"ASCII", "EDDF", 4},
        {"two-byte letters", "\xC3\x84\xC3\x96", 2},
        {"a three-byte sign", "\xE2\x82\xAC", 1},
        {"a four-byte sign", "\xF0\x9F\x9B\xA9", 1},
        {"Latin-1 letters", "\xC4\xD6\xDC", 3},
        {"an overlong form", "\xC0\xAF", 2},
        {"a surrogate", "\xED\xA0\x80", 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 4},
        {"a sequence cut short", "A\xE2\x82", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharacterCount(c.text), c.characters) << c.name;
}

TEST(Utf8, ACutAtACharacterStartKeepsWholeCharacters)
{
    const struct {
        const char* name;
        std::string text;
        std::size_t at;
        std::size_t start;
    } cases[] = {
        {"ASCII", "EDDF", 2, 2},
        {"inside a two-byte letter", "A\xC3\x84" "B", 2, 1},
        {"inside a four-byte sign", "\xF0\x9F\x9B\xA9!", 3, 0},
        {"after a four-byte sign", "\xF0\x9F\x9B\xA9!", 4, 4},
        {"Latin-1 letters, each a character", "\xC4\xD6\xDC", 2, 2},
        {"a stray continuation byte", "A\x84\x84", 2, 2},
        {"at the end", "\xC3\x84", 2, 2},
        {"at the start", "\xC3\x84", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharacterStartAtOrBefore(c.text, c.at), c.start) << c.name;
}

TEST(Utf8, OnlyWtf8TakesASurrogateWithoutItsPartner)
{
    const std::string surrogate = "\xED\xA0\x80";
    EXPECT_EQ(DecodeUtf8At(surrogate, 0, Surrogates::Refused).length, 0u);
    const Utf8Sequence taken = DecodeUtf8At(surrogate, 0, Surrogates::Taken);
    EXPECT_EQ(taken.length, 3u);
    EXPECT_EQ(taken.point, 0xD800u);
    std::string back;
    AppendUtf8(back, taken.point);
    EXPECT_EQ(back, surrogate);
}

}  // namespace
