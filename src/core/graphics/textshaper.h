// Lays out a text for the extruded font in the order it reads on screen: FriBiDi orders the
// runs of a right-to-left or mixed text, and HarfBuzz shapes the runs in joined and
// right-to-left scripts (Arabic, Hebrew, Indic, ...) into glyphs of their face. Latin, Greek,
// Cyrillic, Armenian, Georgian and CJK runs stay one glyph per character with the glyphs' own
// advances.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "graphics/outlinefont.h"

typedef struct hb_buffer_t hb_buffer_t;

namespace talmo {

// One step of a laid-out text, left to right on screen: either a character drawn as the
// per-character path draws it (its glyph, then its own advance), or a glyph the shaper placed.
struct PlacedGlyph {
    char32_t character = 0; // the character; 0 for a placed glyph
    GlyphId glyph;          // the placed glyph
    // Placed glyphs only, in em units: where the glyph stands from the pen position, and how
    // far the pen then moves.
    float xOffset = 0.0f, yOffset = 0.0f;
    float xAdvance = 0.0f, yAdvance = 0.0f;
    std::size_t source = 0; // the code point index, in the text, of the (first) character shown
};

class TextShaper {
public:
    explicit TextShaper(OutlineFont& font);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // Whether a UTF-8 text has a character that is shaped or read right to left. A text
    // without one is drawn character by character, left to right.
    static bool needsShaping(std::string_view utf8);
    // Whether the character is one of those: none before the Hebrew block is, which keeps
    // the check of most names to a comparison per character.
    static bool isShapedCharacter(char32_t c) { return c >= 0x0590 && isShapedBeyondHebrewStart(c); }
    // Whether a UTF-8 text reads right to left as a whole: its first strongly directed
    // character is of a right-to-left script (Hebrew, Arabic, ...).
    static bool readsRightToLeft(std::string_view utf8);
    // The glyphs of a UTF-8 text, left to right on screen.
    std::vector<PlacedGlyph> layOut(std::string_view utf8);

private:
    static bool isShapedBeyondHebrewStart(char32_t c);
    struct Piece;
    void shape(const std::vector<char32_t>& text, const Piece& piece, std::vector<PlacedGlyph>& out);

    OutlineFont& m_font;
    hb_buffer_t* m_buffer = nullptr;
};

} // namespace talmo
