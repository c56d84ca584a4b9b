#include "graphics/textshaper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/utf8.h"
#include "support/oddtexts.h"

namespace talmo {
namespace {

// Shaping needs only the font's faces, no GL context. The Arabic letters come from a
// fallback face (the main face has none), the Hebrew ones from the main face.
class TextShaperTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        font = new OutlineFont;
        font->open(Graphics::fontPattern);
        shaper = new TextShaper(*font);
    }
    static void TearDownTestSuite()
    {
        delete shaper;
        delete font;
    }
    void SetUp() override { ASSERT_TRUE(font->isOpen()); }

    // The code point index shown by each step, left to right on screen.
    static std::vector<std::size_t> sources(const std::vector<PlacedGlyph>& glyphs)
    {
        std::vector<std::size_t> out;
        for (const PlacedGlyph& glyph : glyphs)
            out.push_back(glyph.source);
        return out;
    }

    static inline OutlineFont* font = nullptr;
    static inline TextShaper* shaper = nullptr;
};

TEST_F(TextShaperTest, LatinGreekCyrillicAndCjkStayOneGlyphPerCharacter)
{
    for (const char* text : {"Asiakas", "Lainaus_2 (kopio)", "Жук", "Ελλάδα", "Հայաստան", "中文", "カタカナ", "한국어", "Café €5",
                             "e\xCC\x81" /* e and a combining acute */}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TextShaper::needsShaping(text));
        const auto glyphs = shaper->layOut(text);
        std::size_t index = 0;
        for (const PlacedGlyph& glyph : glyphs) {
            EXPECT_NE(glyph.character, 0u);
            EXPECT_EQ(glyph.source, index++);
        }
    }
    for (const char* text : {"بيمار", "מטופל", "Patient بيمار", "a\u200Fb" /* a right-to-left mark */})
        EXPECT_TRUE(TextShaper::needsShaping(text)) << text;
}

// A text reads right to left when its first strongly directed character does; digits and
// punctuation have no direction of their own.
TEST(TextDirection, TheFirstStrongCharacterDecides)
{
    struct Case {
        const char* text;
        bool rightToLeft;
    };
    for (const Case& c : {Case{"", false}, Case{"Asiakas", false}, Case{"Ελλάδα", false}, Case{"מטופל", true},
                          Case{"بيمار", true}, Case{"Patient بيمار", false}, Case{"בית Patient", true},
                          Case{"12 - بيمار", true}, Case{"(1) Asiakas", false}})
        EXPECT_EQ(TextShaper::readsRightToLeft(c.text), c.rightToLeft) << c.text;
}

TEST_F(TextShaperTest, RunsStandInTheOrderTheyRead)
{
    struct Case {
        const char* text;
        std::vector<std::size_t> leftToRight; // code point indexes
    };
    const Case cases[] = {
        {"بيمار", {4, 3, 2, 1, 0}},
        {"מטופל", {4, 3, 2, 1, 0}},
        // A left-to-right paragraph: the Latin word first, the Arabic one after it, read from the right.
        {"Patient بيمار", {0, 1, 2, 3, 4, 5, 6, 7, 12, 11, 10, 9, 8}},
        // A right-to-left paragraph: the number and the Latin word inside it read left to right.
        {"بيمار 12", {6, 7, 5, 4, 3, 2, 1, 0}},
        {"بيمار (Ali)", {10, 7, 8, 9, 6, 5, 4, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto glyphs = shaper->layOut(c.text);
        EXPECT_EQ(sources(glyphs), c.leftToRight);
        // Latin letters and digits keep the per-character glyphs.
        for (const PlacedGlyph& glyph : glyphs) {
            if (glyph.character != 0) {
                EXPECT_LT(glyph.character, 0x80u);
            }
        }
    }

    // Brackets in a right-to-left run are mirrored: the ")" that ends the text stands at the
    // left end as "(".
    const auto glyphs = shaper->layOut("بيمار (Ali)");
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs.front().glyph, font->glyphFor(U'('));
    EXPECT_EQ(glyphs[4].glyph, font->glyphFor(U')'));
}

TEST_F(TextShaperTest, ArabicLettersTakeTheirJoinedForms)
{
    // "بيمار": beh initial, yeh medial, meem medial, alef final, and reh alone (alef does not
    // join to the letter after it). Unicode's presentation forms name the joined glyphs.
    struct Letter {
        std::size_t source;
        char32_t letter;
        char32_t form; // the presentation form of the joined letter; the letter itself when alone
    };
    const Letter letters[] = {
        {0, U'\u0628', U'\uFE91'}, {1, U'\u064A', U'\uFEF4'}, {2, U'\u0645', U'\uFEE4'},
        {3, U'\u0627', U'\uFE8E'}, {4, U'\u0631', U'\u0631'},
    };
    const auto glyphs = shaper->layOut("بيمار");
    ASSERT_EQ(glyphs.size(), 5u);
    for (const Letter& l : letters) {
        SCOPED_TRACE(l.source);
        const PlacedGlyph& glyph = glyphs[4 - l.source];
        ASSERT_EQ(glyph.source, l.source);
        EXPECT_EQ(glyph.character, 0u);
        EXPECT_EQ(glyph.glyph, font->glyphFor(l.form));
        if (l.form != l.letter) {
            EXPECT_NE(glyph.glyph, font->glyphFor(l.letter));
        }
        // The letter alone keeps its own form.
        std::string alone8;
        platform::appendUtf8(alone8, l.letter);
        const auto alone = shaper->layOut(alone8);
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(alone[0].glyph, font->glyphFor(l.letter));
    }
    // The Arabic comes from a fallback face, the face's advances from the shaped run.
    EXPECT_GT(glyphs[0].glyph.face, 0);
    GlyphMetrics beh;
    ASSERT_TRUE(font->metrics(glyphs[4].glyph, beh));
    EXPECT_FLOAT_EQ(glyphs[4].xAdvance, beh.cellIncX);
}

TEST_F(TextShaperTest, OddTextsLayOutWithoutHarm)
{
    for (const std::string& text : test::oddShapedTexts()) {
        SCOPED_TRACE(text);
        for (const PlacedGlyph& glyph : shaper->layOut(text)) {
            EXPECT_TRUE(glyph.character != 0 || glyph.glyph.valid());
            EXPECT_LT(glyph.source, text.size());
        }
    }
}

} // namespace
} // namespace talmo
