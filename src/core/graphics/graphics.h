// The one drawing object of the scene: the extruded outline font, the four shared shapes,
// a current colour and alpha, and the primitives every UML object is drawn from.
#pragma once

#include <GL/gl.h>

#include <absl/container/flat_hash_map.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graphics/extrusion.h"
#include "graphics/outlinefont.h"
#include "graphics/textshaper.h"
#include "graphics/vector3.h"
#include "platform/texthash.h"

namespace talmo {

class Graphics {
public:
    // The longest text drawText draws, in bytes; a longer one is cut at a character boundary.
    static constexpr std::size_t maxTextBytes = 255;
    static constexpr const char* fontPattern = "Arial:bold";
    // The most shaped texts kept laid out at once, and the most kept with drawing lists.
    static constexpr std::size_t maxShapedTexts = 4096;
    // How many shaped texts have lists to draw them by.
    std::size_t drawnShapedTexts() const { return m_shapedLists.size(); }

    Extrusion cone;
    Extrusion sphere;
    Extrusion wireSphere;
    Extrusion smallSphere; // a coarse sphere for spheres that show a few pixels across
    Extrusion rod; // pentagonal prism of radius 1 and height 1 along Y
    Color color{0.0f, 0.0f, 1.0f};
    float alpha = 1.0f;
    GLuint fontBase = 0; // lists fontBase + code for the Windows-1252 codes 0..254
    GLuint frontFontBase = 0; // the same glyphs, their fronts only
    std::array<GlyphMetrics, 256> glyphMetrics{};

    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Builds the font and the shapes; needs a current GL context. Without a usable font the
    // user is told once and texts draw nothing. fontConfig: a fontconfig set-up to use instead
    // of the system's (tests).
    void init(FcConfig* fontConfig = nullptr);
    void release();
    bool hasFont() const { return m_font.isOpen(); }

    void setColor(float r, float g, float b) { color.set(r, g, b); }
    void setAlpha(float a) { alpha = a; }

    // Text by its height on screen: one font unit under minTextPixels pixels is not drawn, under
    // solidTextPixels only the glyphs' fronts are (their sides and backs would show less than a
    // pixel there).
    static constexpr float minTextPixels = 1.0f;
    static constexpr float solidTextPixels = 10.0f;
    // Draws every text and sphere whole, whatever its size on screen.
    bool fullDetail = false;
    // Pictures for documents: no sky (nor fog), a white background, no title-bar boxes, the
    // diagrams' names as headings, classes with their members out whatever the distance.
    bool plain = false;
    // Draws each text from one display list of all its glyphs' triangles, built the first time
    // it is drawn; off, from the glyphs' own lists, one after the other (the picture is the
    // same: tests compare the two).
    bool textLists = true;
    // The most corners the texts' lists hold together (position and normal: 24 bytes each in
    // GL's memory). Past it, texts not drawn for a while give up theirs; when none has, a new
    // text is drawn from its glyphs' lists.
    std::size_t maxTextListCorners = 2'000'000;
    static constexpr std::size_t maxTextLists = 16384;
    // A text's list not drawn for this many frames (two seconds at full speed) may be given up.
    static constexpr std::uint64_t staleTextFrames = 80;
    // Takes the frame's projection and viewport for the size of what is drawn on screen; until
    // the first frame every text is drawn whole.
    void beginFrame();
    // The pixels one unit of the current model-view spans on screen at its origin; a very large
    // number near or behind the eye, before the first frame and with fullDetail.
    float pixelsPerUnit() const;

    // Formats printf-style and draws the UTF-8 text as extruded glyphs at the current origin.
    // Texts from a model are passed as arguments ("%s"), never as the format.
    void drawText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Draws a UTF-8 text as it stands (cut to maxTextBytes). A text in a joined or
    // right-to-left script is shaped and drawn in the order it reads on screen.
    void drawString(std::string_view text);
    // The sum of the advances of the characters of a UTF-8 text (of the shaped glyphs where
    // it is shaped), in font units.
    float textWidth(const char* text);
    float textWidth(std::string_view text);
    // Moves the origin left by half the width, so that the text drawn next is centred.
    void centerText(const char* text);

    // Turns the current matrix so that its local -Y axis points along the direction, with
    // the roll the rods use.
    static void alignWith(Vector3 direction);
    void drawRod(Vector3 from, Vector3 to, float thickness);
    void drawDashedRod(Vector3 from, Vector3 to, float thickness);
    void drawDashedRodScaled(Vector3 from, Vector3 to, float factor);
    void drawSquare(float size);
    void drawCube(float size);
    void drawDisc(float size);
    void drawSphere(float size);
    void drawCone();
    void drawTriangle();
    void drawActor(float size);
    void drawPanel(float halfWidth, float halfHeight, float r, float g, float b, float a);
    void drawButton(float size, Vector3 position);
    void drawCrossButton(float size, Vector3 position, bool highlighted);
    void drawBarButton(float size, Vector3 position, bool highlighted, bool alternate);
    void drawSquareButton(float size, Vector3 position, bool highlighted, bool alternate);
    // The wire sphere round the scene, of the given radius about the origin.
    void drawSky(float radius = 450.0f);
    // The pale translucent overlay drawn over a highlighted body: blending on, lighting off,
    // light grey at the given alpha; endHighlight restores lighting and opacity.
    void beginHighlight(float overlayAlpha);
    void endHighlight();

private:
    // A glyph of a face outside the Windows-1252 lists, its lists built the first time it is drawn.
    struct FaceGlyph {
        GlyphId glyph;
        GLuint list = 0; // 0 until drawn
        GLuint frontList = 0;
        GlyphMetrics metrics;
        bool available = false; // the glyph loads
    };
    // A shaped text: its glyphs left to right and its width. Measuring lays texts out and
    // touches no GL; the lists that draw them are kept apart, by the drawing.
    struct ShapedText {
        std::vector<PlacedGlyph> glyphs;
        float width = 0.0f;
    };
    // The lists, one per shape, that draw a shaped text; 0 until drawn.
    struct ShapedLists {
        GLuint list = 0;
        GLuint frontList = 0;
    };

    void buildFont();
    // The display list that draws a code point in the shape.
    GLuint glyphList(char32_t codePoint, OutlineFont::Shape shape);
    float glyphAdvance(char32_t codePoint);
    // The glyph of a code point without a Windows-1252 list; null when no face has it.
    FaceGlyph* characterGlyph(char32_t codePoint);
    FaceGlyph& faceGlyph(GlyphId glyph);
    // The glyph's list in the shape; 0 when it cannot be drawn.
    GLuint faceGlyphList(FaceGlyph& glyph, OutlineFont::Shape shape);
    // The Windows-1252 code of a code point with a list of its own, or -1.
    int windowsCode(char32_t codePoint) const;
    // Where a glyph list's triangles come from, for the texts' lists.
    struct GlyphSource {
        GlyphId glyph;
        OutlineFont::Shape shape = OutlineFont::Shape::Solid;
        float advanceX = 0.0f;
        float advanceY = 0.0f;
        bool built = false; // mesh holds the triangles
        OutlineFont::Mesh mesh;
    };
    // A text's own list, and the frame it was last drawn in.
    struct TextList {
        GLuint list = 0;
        std::size_t corners = 0;
        std::uint64_t lastFrame = 0;
    };
    // The text's own list when it has one (and marks it used in this frame), else 0.
    GLuint existingTextList(std::string_view text, OutlineFont::Shape shape);
    // Makes the list that draws the glyph lists of a text in one; 0 when the budget has no room.
    GLuint textList(std::string_view text, OutlineFont::Shape shape, const std::vector<GLuint>& glyphLists);
    // Gives up the lists of texts not drawn in the last few seconds; false when none was.
    bool dropStaleTextLists();
    void deleteTextLists();
    // The shaped text, laid out the first time it is met.
    ShapedText& shapedText(std::string_view text);
    // The list that draws the shaped text in the shape; built the first time.
    GLuint shapedTextList(std::string_view key, const ShapedText& text, OutlineFont::Shape shape);
    void deleteShapedLists();
    void drawPanelButton(float size, Vector3 position);
    // The sphere list to draw a sphere of this diameter with under the current matrices:
    // the coarse one when it is less than four pixels across, where the two look the same;
    // none under a pixel.
    const Extrusion* sphereFor(float size) const;
    // The panel of a bar or square button, its symbol colour and the symbol's scale.
    void drawSymbolButton(float size, Vector3 position, bool highlighted);
    // The outlines of two overlapping squares, the symbol of an alternate button.
    void drawTwoSquares();
    void drawSquareOutline(float left, float bottom, float right, float top);

    OutlineFont m_font;
    std::array<char32_t, 256> m_codeToUnicode{};
    std::unordered_map<char32_t, unsigned char> m_unicodeToCode; // beyond ASCII
    // By face and glyph index; the map keeps its entries in place, so they can be pointed at.
    std::unordered_map<std::uint64_t, FaceGlyph> m_faceGlyphs;
    std::unordered_map<char32_t, FaceGlyph*> m_characterGlyphs; // beyond Windows-1252
    TextShaper m_shaper{m_font};
    absl::flat_hash_map<std::string, ShapedText, platform::TextHash, platform::TextEqual> m_shapedTexts;
    absl::flat_hash_map<std::string, ShapedLists, platform::TextHash, platform::TextEqual> m_shapedLists;
    std::vector<GLuint> m_lists; // reused by drawString
    // By glyph list: where its triangles come from (every glyph list with triangles).
    absl::flat_hash_map<GLuint, GlyphSource> m_glyphSources;
    // By shape, then text.
    std::array<absl::flat_hash_map<std::string, TextList, platform::TextHash, platform::TextEqual>, 2> m_textLists;
    std::size_t m_textListCorners = 0;
    std::uint64_t m_frame = 0; // counted by beginFrame
    std::uint64_t m_lastDropFrame = ~std::uint64_t{0};
    float m_projectionY = 0.0f;  // the frame's projection[5], 0 before the first frame
    float m_halfViewportHeight = 0.0f;
    std::string m_formatted;     // reused by drawText
};

} // namespace talmo
