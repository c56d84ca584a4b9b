/*
 * The tests check UTF-8 decoding, encoding, cutting and scanning, and the iconv conversion into
 * UTF-8. Malformed input is expected to give U+FFFD rather than an error when decoding, while a
 * conversion from a character set reports failure instead. Most tests run a table of byte strings
 * written as escapes, with expected values beside them.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/textcodec.h"

namespace talmo::platform {
namespace {

// The loop has no step of its own: nextCodePoint moves the position it is given, and must move it
// even on a bad byte or the loop would not end.
std::u32string decodeAll(std::string_view text)
{
    std::u32string result;
    for (std::size_t at = 0; at < text.size();)
        result += nextCodePoint(text, at);
    return result;
}

TEST(Utf8, Decoding)
{
    struct Case {
        const char* name;
        std::string text;
        std::u32string expected;
    };
    // Malformed sequences here give one U+FFFD per byte: E2 82 cut at the end gives two, the
    // surrogate ED A0 80 three. Literals such as "\x80" "b" are split because a hex escape would
    // otherwise take the b as a further digit.
    const Case cases[] = {
        {"ascii", "Ab1", U"Ab1"},
        {"two to four bytes", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", U"ä€😀"},
        {"stray continuation", "a\x80" "b", U"a\uFFFDb"},
        {"truncated at end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
        {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xFF" "x", U"\uFFFDx"},
        {"nul inside", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeAll(c.text), c.expected);
    }
}

TEST(Utf8, EncodingRoundTrip)
{
    std::string text;
    for (char32_t c : std::u32string(U"aä€😀\U0010FFFF"))
        appendUtf8(text, c);
    EXPECT_EQ(decodeAll(text), U"aä€😀\U0010FFFF");
    std::string bad;
    // A lone surrogate has no UTF-8 form, so U+FFFD is written in its place, as EF BF BD.
    appendUtf8(bad, 0xD800);
    EXPECT_EQ(bad, "\xEF\xBF\xBD");
}

TEST(Utf8, CutAtCharacterNeverSplitsASequence)
{
    const std::string text = "ab\xC3\xA4\xE2\x82\xAC"; // a b ä €
    struct Case {
        std::size_t maxBytes;
        std::string expected;
    };
    // The characters end after bytes 1, 2, 4 and 7. A limit of 5 or 6 falls inside the euro sign
    // and goes back to 4, and one of 3 falls inside ä and goes back to 2.
    const Case cases[] = {{0, ""}, {2, "ab"}, {3, "ab"}, {4, "ab\xC3\xA4"}, {5, "ab\xC3\xA4"},
                          {6, "ab\xC3\xA4"}, {7, text}, {100, text}};
    for (const Case& c : cases)
        EXPECT_EQ(cutAtCharacter(text, c.maxBytes), c.expected) << c.maxBytes;
}

TEST(Utf8, NulBytesBecomeReplacementCharacters)
{
    using namespace std::string_literals;
    struct Case {
        std::string text, expected;
    };
    // The s suffix keeps the NUL bytes, which a plain literal would end at.
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"\0"s, "\xEF\xBF\xBD"},
        {"\0a\0\0b\0"s, "\xEF\xBF\xBD" "a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
        {"\xC3\xA4\0\xC3\xB6"s, "\xC3\xA4\xEF\xBF\xBD\xC3\xB6"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        replaceNulBytes(text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(Utf8, AsciiPrefixEndsAtTheFirstHighByteWhereverItStands)
{
    // Every place of a high byte around and across the blocks of 64 and 8 bytes the prefix is
    // read in.
    for (std::size_t length = 0; length < 150; ++length) {
        const std::string ascii(length, 'a');
        EXPECT_EQ(asciiPrefixLength(ascii), length);
        for (std::size_t at = 0; at < length; ++at) {
            // The lowest and highest bytes with the top bit set, and one between them.
            for (const char high : {'\x80', '\xC3', '\xFF'}) {
                std::string text = ascii;
                text[at] = high;
                EXPECT_EQ(asciiPrefixLength(text), at) << length << " " << at;
            }
        }
    }
    EXPECT_EQ(asciiPrefixLength(std::string_view("a\0b", 3)), 3u); // NUL is ASCII
}

TEST(TextCodec, ConvertsWithIconv)
{
    std::string out;
    // The same string takes each result, so the exact comparisons also show that a successful
    // conversion replaces what was there.
    EXPECT_TRUE(convertToUtf8("\x80\xE4\xF6", "CP1252", out));
    EXPECT_EQ(out, "€äö");
    EXPECT_TRUE(convertToUtf8("\xC6\xF3", "CP1251", out));
    EXPECT_EQ(out, "Жу");
    EXPECT_FALSE(convertToUtf8("\x81", "CP1252", out)); // undefined in Windows-1252
    // A stateful conversion gives back its last character too.
    EXPECT_TRUE(convertToUtf8("abc", "CP1258", out));
    EXPECT_EQ(out, "abc");
    EXPECT_FALSE(convertToUtf8("abc", "NO-SUCH-CHARSET", out));
    // Longer than one conversion buffer.
    const std::string many(10000, '\xE4');
    // Each ä grows from one byte to two, so 10000 bytes become 20000.
    EXPECT_TRUE(convertToUtf8(many, "CP1252", out));
    EXPECT_EQ(out.size(), 20000u);
}

} // namespace
} // namespace talmo::platform
