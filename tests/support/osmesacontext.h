// A headless OpenGL context for tests: an OSMesa context with a colour and depth buffer
// in memory, made current on construction. Pixels and GL feedback show what was drawn.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

typedef struct osmesa_context* OSMesaContext;

namespace talmo::test {

struct FeedbackVertex {
    float x, y, z; // window coordinates, as GL feedback reports them
};

// One primitive emitted in feedback mode: GL_POINT_TOKEN, GL_LINE_TOKEN,
// GL_LINE_RESET_TOKEN, GL_POLYGON_TOKEN, GL_BITMAP_TOKEN, ...
struct FeedbackPrimitive {
    GLenum token;
    std::vector<FeedbackVertex> vertices;
};

class OsMesaContext {
public:
    OsMesaContext(int width, int height);
    ~OsMesaContext();
    OsMesaContext(const OsMesaContext&) = delete;
    OsMesaContext& operator=(const OsMesaContext&) = delete;

    bool valid() const { return m_context != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // RGBA of the pixel at (x, y), counted from the lower left corner as in GL.
    std::array<std::uint8_t, 4> pixel(int x, int y) const;
    // The colour buffer, RGBA rows from the bottom up.
    const std::vector<std::uint8_t>& pixels() const;

    // An orthographic view of the cube [-extent, extent]^3 with identity model-view, so that
    // feedback coordinates can be turned back into object coordinates with toObject.
    void useObjectSpace(float extent);
    // The same for the square of half-size halfSize around (x, y), depth from -100 to 100:
    // a close look at a small part of a larger drawing.
    void useObjectWindow(float x, float y, float halfSize);
    FeedbackVertex toObject(const FeedbackVertex& window) const;
    // The pixel that shows the object point (x, y) in the current object space or window.
    std::array<std::uint8_t, 4> pixelAt(float x, float y) const;

private:
    void useOrtho(float x, float y, float halfSize, float depth);

    OSMesaContext m_context = nullptr;
    int m_width;
    int m_height;
    float m_extent = 1.0f; // half-size of the object square shown
    float m_centreX = 0.0f, m_centreY = 0.0f;
    float m_depth = 1.0f; // half-depth
    std::vector<std::uint8_t> m_buffer;
};

// Runs draw in GL feedback mode (GL_3D) and returns the primitives it emitted, after the
// current transforms and viewport. Fails the calling test when the buffer overflows.
std::vector<FeedbackPrimitive> feedback(const std::function<void()>& draw,
                                        std::size_t bufferFloats = 1 << 18);
// All vertices of the emitted primitives, in order.
std::vector<FeedbackVertex> feedbackVertices(const std::function<void()>& draw);

// The current matrix of the given kind (GL_MODELVIEW_MATRIX, ...), column-major.
std::array<float, 16> currentMatrix(GLenum which);

} // namespace talmo::test
