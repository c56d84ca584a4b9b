// The extruded outline font: glyph outlines from FreeType, of the face fontconfig offers
// for a pattern, flattened, tessellated with GLU and extruded into solid display lists.
// A character the main face lacks comes from the face fontconfig offers for it. Glyphs are
// addressed per face, so that a shaper's glyphs (joined forms, ligatures) can be drawn too.
#pragma once

#include <GL/gl.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _FcConfig FcConfig;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

namespace talmo {

// Per-glyph metrics in font units (the em height is 1.0): black-box size, the upper left
// corner of the black box relative to the origin, and the advance of the current position.
struct GlyphMetrics {
    float blackBoxX = 0.0f;
    float blackBoxY = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    float cellIncX = 0.0f;
    float cellIncY = 0.0f;
};

// A glyph of one of the font's faces: the face's number (0 is the main face) and the
// glyph's index in it.
struct GlyphId {
    int face = -1;
    unsigned index = 0;
    bool valid() const { return face >= 0; }
    friend bool operator==(const GlyphId&, const GlyphId&) = default;
};

class OutlineFont {
public:
    static constexpr float chordDeviation = 0.01f;
    static constexpr float depth = 0.1f;

    OutlineFont();
    ~OutlineFont();
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;

    // Opens the face that fontconfig matches for the pattern ("Arial:bold"), in the given
    // configuration or the system's. False when no face with outlines can be opened.
    bool open(const std::string& pattern, FcConfig* config = nullptr);
    bool isOpen() const { return m_open; }
    void close();

    // The glyph for a code point: from the main face, else from the face fontconfig offers
    // for the character; invalid when no face has it.
    GlyphId glyphFor(char32_t codePoint);
    // The glyph for a code point in the given face (index 0 when the face lacks it).
    unsigned glyphIndex(int face, char32_t codePoint) const;
    // The face as HarfBuzz shapes with it (font units of 1/upem, unscaled), made once per
    // face; null for an unknown face.
    hb_font_t* shapingFont(int face);
    // Font units per em of the face (1 for an unknown face).
    int unitsPerEm(int face) const;

    // The metrics of a glyph; false when it cannot be loaded.
    bool metrics(GlyphId glyph, GlyphMetrics& metrics);
    bool metrics(char32_t codePoint, GlyphMetrics& out) { return metrics(glyphFor(codePoint), out); }
    // The glyph's solid (front at z = 0 facing +Z, back at z = -depth, side walls) or only its
    // front: a text a few pixels high shows no more of it.
    enum class Shape { Solid, Front };
    // Compiles the glyph as a display list into `list`, all faces wound clockwise seen from
    // outside; the list ends by moving the current position by the advance. False (and no
    // list) when no face has it.
    bool compileGlyph(GlyphId glyph, GLuint list, GlyphMetrics& metrics, Shape shape = Shape::Solid);
    bool compileGlyph(char32_t codePoint, GLuint list, GlyphMetrics& out, Shape shape = Shape::Solid)
    {
        return compileGlyph(glyphFor(codePoint), list, out, shape);
    }
    // A glyph's triangles as its list draws them: for each corner x, y, z and the normal's
    // x, y, z.
    using Mesh = std::vector<float>;
    // The glyph's triangles, without the advance; false when no face has it.
    bool buildGlyph(GlyphId glyph, GlyphMetrics& metrics, Shape shape, Mesh& mesh);
    // Draws the triangles moved by (dx, dy) as one GL_TRIANGLES primitive; emitMesh gives
    // only the corners, inside a glBegin(GL_TRIANGLES) of the caller's.
    static void drawMesh(const Mesh& mesh, float dx, float dy);
    static void emitMesh(const Mesh& mesh, float dx, float dy);
    // Emits the same glyph in immediate mode.
    bool drawGlyph(GlyphId glyph, GlyphMetrics& metrics, Shape shape = Shape::Solid);
    bool drawGlyph(char32_t codePoint, GlyphMetrics& out, Shape shape = Shape::Solid)
    {
        return drawGlyph(glyphFor(codePoint), out, shape);
    }

private:
    struct Face;
    // The face's number, opened once per file and index; -1 when it cannot be opened.
    int openFace(const std::string& file, int index);
    // The face fontconfig matches for the pattern, and that has the needed character if given.
    int matchFace(std::optional<char32_t> needed);
    Face* face(int number) const;

    FT_Library m_library = nullptr;
    FcConfig* m_config = nullptr;
    std::string m_pattern;
    bool m_open = false;
    std::vector<std::unique_ptr<Face>> m_faces;          // by number; the main face first
    std::unordered_map<std::string, int> m_faceNumbers;  // by "file#index"; -1: not usable
    std::unordered_map<char32_t, int> m_fallbacks;       // -1: no face has the character
};

} // namespace talmo
