// Text in 3D: the extruded glyphs of the outline font, texts shaped where their script needs
// it, and what is kept to draw them fast: the lists of the Windows-1252 characters (always),
// and, under one cache policy each with a bound, the lists of the faces' other glyphs, the
// layouts of shaped texts, their lists, and each text's own list of all its triangles.
// Measuring lays texts out and touches no GL.
#pragma once

#include <GL/gl.h>

#include <absl/container/flat_hash_map.h>
#include <absl/container/node_hash_map.h>
#include <absl/hash/hash.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graphics/outlinefont.h"
#include "graphics/textcache.h"
#include "graphics/textshaper.h"
#include "graphics/vector3.h"
#include "platform/texthash.h"

namespace talmo {

class TextDrawing {
public:
    using Shape = OutlineFont::Shape;
    // The longest text drawn, in bytes; a longer one is cut at a character boundary.
    static constexpr std::size_t maxTextBytes = 255;
    // The most shaped texts kept laid out, and the most kept with lists.
    static constexpr std::size_t maxShapedTexts = 4096;

    TextDrawing();
    ~TextDrawing();
    TextDrawing(const TextDrawing&) = delete;
    TextDrawing& operator=(const TextDrawing&) = delete;

    // Opens the font fontconfig matches for the pattern and builds the Windows-1252 lists;
    // needs a current GL context. False without a usable font: texts then draw nothing.
    bool open(const char* pattern, FcConfig* fontConfig);
    void release();
    bool isOpen() const { return m_font.isOpen(); }
    // Counts frames, for the cache policy.
    void beginFrame() { ++m_frame; }

    // Draws a UTF-8 text (cut to maxTextBytes) at the current origin, in the colour, whole
    // or as its glyphs' fronts. A text in a joined or right-to-left script is shaped and drawn
    // in the order it reads on screen.
    void draw(std::string_view text, Shape shape, const Color& color, float alpha);
    // The sum of the advances of the characters of a UTF-8 text (of the shaped glyphs where
    // it is shaped), in font units.
    float width(std::string_view text);
    const GlyphMetrics& metrics(unsigned char windowsCode) const { return m_codeMetrics[windowsCode]; }

    // Draws each text from one list of all its glyphs' triangles, built the first time it is
    // drawn; off, from the glyphs' own lists one after the other (the picture is the same:
    // tests compare the two).
    bool wholeTextLists = true;
    // The bounds: the texts' own lists by their corners (position and normal: 24 bytes each
    // in GL's memory), the faces' glyph lists by theirs (kept twice: the list and the
    // triangles the texts' lists are made of).
    using Limits = TextCacheLimits;
    Limits& textListLimits() { return m_textLists.limits; }
    Limits& faceGlyphLimits() { return m_faceGlyphs.limits; }
    std::size_t textListCorners() const { return m_textLists.cost(); }
    std::size_t faceGlyphCorners() const { return m_faceGlyphs.cost(); }
    // How many shaped texts have lists to draw them by.
    std::size_t drawnShapedTexts() const { return m_shapedLists.size(); }

private:
    // A glyph's triangles and its advance, for the texts' own lists.
    struct GlyphMesh {
        GlyphId glyph;
        Shape shape = Shape::Solid;
        float advanceX = 0.0f;
        float advanceY = 0.0f;
        bool built = false; // mesh holds the triangles
        OutlineFont::Mesh mesh;
    };
    // A glyph as a text is drawn from: its list (0 when none is kept: drawn from its mesh)
    // and its triangles (null for an empty glyph).
    struct GlyphRef {
        GLuint list = 0;
        GlyphMesh* mesh = nullptr;
    };
    // A kept glyph list of a face glyph outside the Windows-1252 lists.
    struct FaceGlyphList {
        GLuint list = 0;
        GlyphMesh mesh;
    };
    // What measuring a face glyph needs.
    struct FaceGlyphMetrics {
        GlyphMetrics metrics;
        bool available = false; // the glyph loads and draws
    };
    // Beyond Windows-1252: the glyph and its metrics (null when no face has one).
    struct CharacterGlyph {
        GlyphId glyph;
        FaceGlyphMetrics* metrics = nullptr;
    };
    // A shaped text: its glyphs left to right and its width.
    struct ShapedText {
        std::vector<PlacedGlyph> glyphs;
        float width = 0.0f;
    };
    // A text in a shape, as the key of the lists; looked up by a TextKeyView.
    struct TextKey {
        std::string text;
        Shape shape;
    };
    struct TextKeyView {
        std::string_view text;
        Shape shape;
    };
    struct TextKeyHash {
        using is_transparent = void;
        std::size_t operator()(const TextKeyView& key) const
        {
            return platform::TextHash{}(key.text) ^ (key.shape == Shape::Front ? 0x9E3779B97F4A7C15u : 0u);
        }
        std::size_t operator()(const TextKey& key) const { return (*this)(TextKeyView{key.text, key.shape}); }
    };
    struct TextKeyEqual {
        using is_transparent = void;
        static TextKeyView view(const TextKey& key) { return {key.text, key.shape}; }
        static TextKeyView view(const TextKeyView& key) { return key; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const
        {
            return view(a).shape == view(b).shape && view(a).text == view(b).text;
        }
    };

    void buildWindowsLists();
    // The Windows-1252 code of a code point with a list of its own, or -1.
    int windowsCode(char32_t codePoint) const;
    // The glyph a code point is drawn with outside the Windows-1252 lists.
    const CharacterGlyph& characterGlyph(char32_t codePoint);
    FaceGlyphMetrics& faceMetrics(GlyphId glyph);
    float advance(char32_t codePoint);
    // How a character is drawn: its Windows-1252 list, its face glyph, else "?".
    GlyphRef characterRef(char32_t codePoint, Shape shape);
    // How a face glyph is drawn; an empty ref when it cannot be.
    GlyphRef faceGlyphRef(GlyphId glyph, Shape shape);
    // The triangles of a Windows-1252 list, built the first time a text's list needs them.
    GlyphMesh* codeMesh(int code, Shape shape);
    const ShapedText& shapedText(std::string_view text);
    // Draws a glyph and moves the pen by its advance, from its list where it has one.
    static void callGlyph(const GlyphRef& glyph);
    // Draws a shaped text's glyphs with the shaper's offsets (into the list being compiled).
    static void callShaped(const ShapedText& text, const std::vector<GlyphRef>& glyphs);
    // The text's own list, made now if the budget has room; 0 when none is.
    GLuint makeTextList(std::string_view text, Shape shape);
    void drawShaped(std::string_view text, Shape shape);
    void deleteShapedLists();

    OutlineFont m_font;
    TextShaper m_shaper{m_font};
    std::array<GLuint, 2> m_codeBase{}; // by shape: lists base + code for the codes 0..254
    std::array<GlyphMetrics, 256> m_codeMetrics{};
    std::array<char32_t, 256> m_codeToUnicode{};
    std::unordered_map<char32_t, unsigned char> m_unicodeToCode; // beyond ASCII
    std::array<std::array<GlyphMesh, 256>, 2> m_codeMeshes;      // by shape, then code
    // Metrics of every face glyph met: a few words each, bounded by the fonts' glyphs.
    absl::node_hash_map<std::uint64_t, FaceGlyphMetrics> m_faceMetrics;
    absl::flat_hash_map<char32_t, CharacterGlyph> m_characterGlyphs; // beyond Windows-1252
    // By glyph and shape; a text being drawn points at its glyphs' meshes.
    TextCache<std::uint64_t, FaceGlyphList, absl::Hash<std::uint64_t>, std::equal_to<>, true> m_faceGlyphs{
        {1'000'000, 65536}};
    TextCache<std::string, ShapedText, platform::TextHash, platform::TextEqual> m_layouts{
        {maxShapedTexts, maxShapedTexts}};
    TextCache<TextKey, GLuint, TextKeyHash, TextKeyEqual> m_shapedLists{{maxShapedTexts, maxShapedTexts}};
    TextCache<TextKey, GLuint, TextKeyHash, TextKeyEqual> m_textLists{{2'000'000, 16384}};
    // Set when a face glyph list is given up: the shaped texts' lists that call it go too.
    bool m_shapedListsStale = false;
    std::uint64_t m_frame = 0;
    std::vector<GlyphRef> m_glyphs;         // the text being drawn
    std::deque<GlyphMesh> m_unkeptGlyphs;  // its face glyphs the budget had no room for
    ShapedText m_unkeptLayout;              // a layout the budget had no room for
};

} // namespace talmo
