// The one drawing object of the scene: the texts, the four shared shapes,
// a current colour and alpha, and the primitives every UML object is drawn from.
#pragma once

#include <GL/gl.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/extrusion.h"
#include "graphics/textdrawing.h"
#include "graphics/vector3.h"

namespace talmo {

class Graphics {
public:
    static constexpr const char* fontPattern = "Arial:bold";

    // The font and the texts' glyphs and lists.
    TextDrawing texts;
    Extrusion cone;
    Extrusion sphere;
    Extrusion wireSphere;
    Extrusion smallSphere; // a coarse sphere for spheres that show a few pixels across
    Extrusion rod; // pentagonal prism of radius 1 and height 1 along Y
    Color color{0.0f, 0.0f, 1.0f};
    float alpha = 1.0f;

    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Builds the font and the shapes; needs a current GL context. Without a usable font the
    // user is told once and texts draw nothing. fontConfig: a fontconfig set-up to use instead
    // of the system's (tests).
    void init(FcConfig* fontConfig = nullptr);
    void release();
    bool hasFont() const { return texts.isOpen(); }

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
    // Takes the frame's projection and viewport for the size of what is drawn on screen; until
    // the first frame every text is drawn whole.
    void beginFrame();
    // Called between the frame's objects: hands what was drawn so far to the renderer once
    // flushInterval of drawing has passed since the frame began or last did so.
    void flushSometimes();
    std::chrono::microseconds flushInterval{500};
    // The pixels one unit of the current model-view spans on screen at its origin; a very large
    // number near or behind the eye, before the first frame and with fullDetail.
    float pixelsPerUnit() const;

    // Formats printf-style and draws the UTF-8 text as extruded glyphs at the current origin.
    // Texts from a model are passed as arguments ("%s"), never as the format.
    void drawText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Draws a UTF-8 text as it stands (cut to TextDrawing::maxTextBytes). A text in a joined
    // or right-to-left script is shaped and drawn in the order it reads on screen.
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

    std::chrono::steady_clock::time_point m_lastFlush;
    float m_projectionY = 0.0f;  // the frame's projection[5], 0 before the first frame
    float m_halfViewportHeight = 0.0f;
    std::string m_formatted;     // reused by drawText
};

} // namespace talmo
