/*
 * The tests check how a model text is turned into UTF-8: the character set number is read from the
 * Petal header, then the text is decoded by it unless it is valid UTF-8 already. Inputs are a
 * generated header followed by raw bytes, and the header must come back unchanged.
 */
#include "reader/petalencoding.h"

#include <gtest/gtest.h>

#include <string>

namespace talmo {
namespace {

// A header in pure ASCII, so it has the same bytes before and after decoding and can be used on
// both sides of a comparison.
std::string header(int charSet)
{
    return "\n(object Petal\n    version    \t50\n    _written   \t\"Rose 2006.0.0.060314\"\n    charSet    \t" +
           std::to_string(charSet) + ")\n\n";
}

TEST(PetalEncodingTest, CharSetComesFromThePetalHeader)
{
    EXPECT_EQ(PetalEncoding::charSet(header(204)), 204);
    EXPECT_EQ(PetalEncoding::charSet(header(0)), 0);
    // A header without the field gives 0, the same as an explicit 0.
    EXPECT_EQ(PetalEncoding::charSet("(object Petal\n    version\t42)\n"), 0);
    EXPECT_EQ(PetalEncoding::charSet(""), 0);
    // A charSet of a font record further on is not the file's.
    EXPECT_EQ(PetalEncoding::charSet("(object Petal\n version 50)\n(object Font\n charSet 178)\n"), 0);
}

TEST(PetalEncodingTest, NamesDecodeByTheirCharacterSet)
{
    struct Case {
        int charSet;
        std::string encodedName;
        const char* utf8;
    };
    const Case cases[] = {
        {204, "\xCA\xEE\xF0\xE8\xF1\xF2\xF3\xE2\xE0\xF7", "Користувач"},
        {134, "\xCD\xE6\xBC\xD2", "玩家"},
        {178, "\xC8\xED\xE3\xC7\xD1", "بيمار"},
        {0, "Caf\xE9", "Café"},
        {1, "\x80uro", "€uro"},
        {238, "\x8Alechta", "Šlechta"},
        {999, "na\xEFve", "naïve"}, // unknown numbers read as Windows-1252
    };
    for (const Case& c : cases) {
        // The name holds the only bytes above ASCII. With 134, for example, CD E6 BC D2 are read
        // as two characters of two bytes each.
        const std::string text = header(c.charSet) + "(object Class \"" + c.encodedName + "\")\n";
        EXPECT_EQ(PetalEncoding::toUtf8(text), header(c.charSet) + "(object Class \"" + c.utf8 + "\")\n")
            << c.charSet;
    }
}

TEST(PetalEncodingTest, VietnameseKeepsALetterAtTheVeryEnd)
{
    // In Windows-1258 EA is ê and F2 a combining dot below; together they become the single letter
    // ệ, E1 BB 87. A converter that composes holds a letter back to see what follows, so the final
    // t comes out only if it is flushed.
    const std::string text = header(163) + "Vi\xEA\xF2t";
    EXPECT_EQ(PetalEncoding::toUtf8(text), header(163) + "Vi\xE1\xBB\x87t");
}

TEST(PetalEncodingTest, ValidUtf8StaysAsItIs)
{
    const std::string text = header(204) + "(object Class \"Користувач\")\n";
    EXPECT_EQ(PetalEncoding::toUtf8(text), text);
    // A byte order mark is dropped from the result.
    EXPECT_EQ(PetalEncoding::toUtf8("\xEF\xBB\xBF" + text), text);
    // U+FFFD may stand in a valid text, so finding it is no proof of bad input.
    EXPECT_TRUE(PetalEncoding::isValidUtf8("replacement \xEF\xBF\xBD itself"));
    EXPECT_FALSE(PetalEncoding::isValidUtf8("cut \xD0"));
    EXPECT_FALSE(PetalEncoding::isValidUtf8("overlong \xC0\xAF"));
}

TEST(PetalEncodingTest, ALineTheCharacterSetRejectsCostsOnlyThatLine)
{
    // 0x98 0x20 is no character of Windows-1251; the other lines still decode as Cyrillic.
    const std::string text = header(204) + "\xCA\xEE\xF2\n\x98 bad\n\xEA\xEE\xF2\n";
    const std::string decoded = PetalEncoding::toUtf8(text);
    EXPECT_EQ(decoded.substr(0, header(204).size()), header(204));
    EXPECT_NE(decoded.find("Кот\n"), std::string::npos);
    // The leading line break shows that the line after the rejected one still starts on its own.
    EXPECT_NE(decoded.find("\nкот\n"), std::string::npos);
    EXPECT_TRUE(PetalEncoding::isValidUtf8(decoded));
}

} // namespace
} // namespace talmo
