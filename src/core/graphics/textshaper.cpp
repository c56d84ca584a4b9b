#include "graphics/textshaper.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <numeric>

#include "platform/utf8.h"
#include "platform/asciitext.h"

namespace talmo {

namespace {

// How a character takes part in shaping: kept one glyph per character (the scripts whose
// glyphs and advances the font had before shaping), shaped, or taking its neighbours' way
// (spaces, digits, punctuation, combining marks).
enum class Kind { Plain, Shaped, Neutral };

Kind kindOf(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? Kind::Plain : Kind::Neutral;
    switch (hb_unicode_script(hb_unicode_funcs_get_default(), c)) {
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
    case HB_SCRIPT_ARMENIAN:
    case HB_SCRIPT_GEORGIAN:
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_HANGUL:
    case HB_SCRIPT_BOPOMOFO: return Kind::Plain;
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_INHERITED:
    case HB_SCRIPT_UNKNOWN: return Kind::Neutral;
    default: return Kind::Shaped;
    }
}

// The Latin and Greek extensions and the CJK and Hangul blocks: no character there is shaped
// or read right to left, which spares the look-ups for most names.
bool plainBlock(char32_t c)
{
    return (c >= 0x1E00 && c < 0x2000) || (c >= 0x3000 && c < 0xA000) || (c >= 0xAC00 && c < 0xD800);
}

} // namespace

// A stretch of the text drawn one way: shaped with one face (face >= 0) in one direction, or
// character by character (face < 0).
struct TextShaper::Piece {
    std::size_t start = 0, end = 0;
    int face = -1;
    bool rightToLeft = false;
};

TextShaper::TextShaper(OutlineFont& font) : m_font(font), m_buffer(hb_buffer_create()) {}

TextShaper::~TextShaper()
{
    hb_buffer_destroy(m_buffer);
}

bool TextShaper::isShapedBeyondHebrewStart(char32_t c)
{
    return !plainBlock(c) && (kindOf(c) == Kind::Shaped || FRIBIDI_IS_RTL(fribidi_get_bidi_type(c)));
}

bool TextShaper::needsShaping(std::string_view utf8)
{
    for (std::size_t at = platform::asciiPrefixLength(utf8); at < utf8.size();)
        if (isShapedCharacter(platform::nextCodePoint(utf8, at)))
            return true;
    return false;
}

bool TextShaper::readsRightToLeft(std::string_view utf8)
{
    if (!needsShaping(utf8))
        return false;
    std::vector<FriBidiChar> text;
    for (std::size_t at = 0; at < utf8.size();)
        text.push_back(platform::nextCodePoint(utf8, at));
    std::vector<FriBidiCharType> types(text.size());
    fribidi_get_bidi_types(text.data(), static_cast<FriBidiStrIndex>(text.size()), types.data());
    return fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(types.size())) == FRIBIDI_PAR_RTL;
}

std::vector<PlacedGlyph> TextShaper::layOut(std::string_view utf8)
{
    std::vector<char32_t> text;
    for (std::size_t at = 0; at < utf8.size();)
        text.push_back(platform::nextCodePoint(utf8, at));
    std::vector<PlacedGlyph> out;
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    if (length == 0)
        return out;

    // The embedding level of every character (odd: right to left), with the paragraph's
    // direction taken from its first strong character, and the visual order.
    static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    std::vector<FriBidiStrIndex> visualToLogical(text.size());
    std::iota(visualToLogical.begin(), visualToLogical.end(), 0);
    fribidi_get_bidi_types(chars, length, types.data());
    fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0 ||
        fribidi_reorder_line(0, types.data(), length, 0, direction, levels.data(), nullptr,
                             visualToLogical.data()) == 0) {
        std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
        std::iota(visualToLogical.begin(), visualToLogical.end(), 0);
    }
    std::vector<std::size_t> visualPlace(text.size());
    for (std::size_t v = 0; v < text.size(); ++v)
        visualPlace[static_cast<std::size_t>(visualToLogical[v])] = v;

    // Runs of one level, in visual order: each run's characters stand together on screen.
    struct Run {
        std::size_t start, end;
        bool rightToLeft;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (runs.empty() || levels[i] != levels[runs.back().start])
            runs.push_back({i, i, (levels[i] & 1) != 0});
        runs.back().end = i + 1;
    }
    std::sort(runs.begin(), runs.end(),
              [&](const Run& a, const Run& b) { return visualPlace[a.start] < visualPlace[b.start]; });

    std::vector<Piece> pieces;
    for (const Run& run : runs) {
        pieces.clear();
        // A left-to-right run keeps its Latin, Greek, Cyrillic and CJK characters (and the
        // neutral ones next to them) one glyph per character; a right-to-left run is shaped whole.
        Kind kind = Kind::Neutral;
        int face = -1;
        for (std::size_t i = run.start; i < run.end; ++i) {
            const char32_t c = text[i];
            if (run.rightToLeft) {
                kind = Kind::Shaped;
            } else if (const Kind k = kindOf(c); k != Kind::Neutral) {
                kind = k;
            } else if (kind == Kind::Neutral) {
                kind = Kind::Plain;
            }
            int pieceFace = -1;
            if (kind == Kind::Shaped && !platform::isC0ControlOrDelete(c)) {
                // Letters and marks stay in the face of the letters before them while it has
                // them, so that a word and its marks come from one face; spaces, digits and
                // punctuation come from the main face where it has them, as elsewhere.
                const bool common = hb_unicode_script(hb_unicode_funcs_get_default(), c) == HB_SCRIPT_COMMON;
                if (!common && face >= 0 && m_font.glyphIndex(face, c) != 0)
                    pieceFace = face;
                else
                    pieceFace = m_font.glyphFor(c).face; // -1: no face has it, drawn as "?"
                face = pieceFace;
            }
            if (pieces.empty() || pieces.back().face != pieceFace || pieceFace < 0)
                pieces.push_back({i, i, pieceFace, run.rightToLeft});
            pieces.back().end = i + 1;
        }
        if (run.rightToLeft)
            std::reverse(pieces.begin(), pieces.end());
        for (const Piece& piece : pieces) {
            if (piece.face >= 0) {
                shape(text, piece, out);
                continue;
            }
            for (std::size_t i = piece.start; i < piece.end; ++i) {
                if (platform::isC0ControlOrDelete(text[i]))
                    continue; // drawn as nothing, with no advance, as elsewhere
                PlacedGlyph step;
                step.character = text[i];
                step.source = i;
                out.push_back(step);
            }
        }
    }
    return out;
}

void TextShaper::shape(const std::vector<char32_t>& text, const Piece& piece, std::vector<PlacedGlyph>& out)
{
    hb_font_t* font = m_font.shapingFont(piece.face);
    if (!font)
        return;
    hb_buffer_clear_contents(m_buffer);
    // The whole text goes in as context, so that letters join across the piece's ends.
    hb_buffer_add_utf32(m_buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(piece.start), static_cast<int>(piece.end - piece.start));
    hb_buffer_set_direction(m_buffer, piece.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(m_buffer);
    hb_shape(font, m_buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(m_buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(m_buffer, &count);
    const float scale = 1.0f / static_cast<float>(m_font.unitsPerEm(piece.face));
    for (unsigned i = 0; i < count; ++i) {
        PlacedGlyph step;
        step.glyph = {piece.face, infos[i].codepoint};
        step.xOffset = static_cast<float>(positions[i].x_offset) * scale;
        step.yOffset = static_cast<float>(positions[i].y_offset) * scale;
        step.xAdvance = static_cast<float>(positions[i].x_advance) * scale;
        step.yAdvance = static_cast<float>(positions[i].y_advance) * scale;
        step.source = infos[i].cluster;
        out.push_back(step);
    }
}

} // namespace talmo
