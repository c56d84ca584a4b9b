// The extruded outline font: glyph outlines from FreeType, of the face fontconfig offers
// for a pattern, flattened, tessellated with GLU and extruded into solid display lists.
// A character the main face lacks comes from the face fontconfig offers for it.
#pragma once

#include <GL/gl.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

typedef struct _FcConfig FcConfig;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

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
    bool isOpen() const { return m_mainFace != nullptr; }
    void close();

    // The metrics of the glyph for a code point; false when no face has the character.
    bool metrics(char32_t codePoint, GlyphMetrics& metrics);
    // The glyph's solid (front at z = 0 facing +Z, back at z = -depth, side walls) or only its
    // front: a text a few pixels high shows no more of it.
    enum class Shape { Solid, Front };
    // Compiles the glyph as a display list into `list`, all faces wound clockwise seen from
    // outside; the list ends by moving the current position by the advance. False (and no
    // list) when no face has it.
    bool compileGlyph(char32_t codePoint, GLuint list, GlyphMetrics& metrics, Shape shape = Shape::Solid);
    // Emits the same glyph in immediate mode.
    bool drawGlyph(char32_t codePoint, GlyphMetrics& metrics, Shape shape = Shape::Solid);

private:
    struct Face;
    // The face and glyph index for a code point: the main face first, then a fallback.
    Face* faceFor(char32_t codePoint, unsigned& glyphIndex);
    Face* openFace(const std::string& file, int index);
    // The face fontconfig matches for the pattern, and that has the needed character if given.
    Face* matchFace(std::optional<char32_t> needed);

    FT_Library m_library = nullptr;
    FcConfig* m_config = nullptr;
    std::string m_pattern;
    Face* m_mainFace = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Face>> m_faces; // by "file#index"
    std::unordered_map<char32_t, Face*> m_fallbacks; // null: no face has the character
};

} // namespace talmo
