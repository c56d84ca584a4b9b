/*
 * Renders into a block of memory owned by the object and reads results back in two ways: as
 * pixels, or as the vertices GL reports in feedback mode. The useObject calls set a view and
 * remember its centre and extents; toObject and pixelAt rely on those values, so they hold only
 * while that view is the one in GL. The free functions act on whichever context is current.
 */
#include "support/osmesacontext.h"

#include <GL/osmesa.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace talmo::test {

OsMesaContext::OsMesaContext(int width, int height)
    : m_width(width), m_height(height),
      m_buffer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
{
    // Asks for 24 depth bits, 8 stencil bits and no accumulation buffer. If this or the next call
    // fails, m_context stays or becomes null, which is what valid() reports.
    m_context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    if (!m_context)
        return;
    if (!OSMesaMakeCurrent(m_context, m_buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
        OSMesaDestroyContext(m_context);
        m_context = nullptr;
        return;
    }
    // Pixels are read from the buffer with row 0 at the bottom, as glReadPixels gives them.
    OSMesaPixelStore(OSMESA_Y_UP, 1);
    glViewport(0, 0, width, height);
}

OsMesaContext::~OsMesaContext()
{
    // This runs before the members are destroyed, so the context goes before the buffer it draws
    // into.
    if (m_context)
        OSMesaDestroyContext(m_context);
}

std::array<std::uint8_t, 4> OsMesaContext::pixel(int x, int y) const
{
    // Drawing may still be pending, so it is finished before memory is read. The offset of pixel
    // (3, 2) in a buffer 100 wide is (2 * 100 + 3) * 4 = 812; x and y must lie inside the buffer.
    glFinish();
    const std::size_t at = (static_cast<std::size_t>(y) * m_width + x) * 4;
    return {m_buffer[at], m_buffer[at + 1], m_buffer[at + 2], m_buffer[at + 3]};
}

const std::vector<std::uint8_t>& OsMesaContext::pixels() const
{
    // The reference is to the live buffer, so later drawing changes what it shows; copy it to
    // compare two frames.
    glFinish();
    return m_buffer;
}

void OsMesaContext::useObjectSpace(float extent)
{
    useOrtho(0, 0, extent, extent);
}

void OsMesaContext::useObjectWindow(float x, float y, float halfSize)
{
    useOrtho(x, y, halfSize, 100.0f);
}

void OsMesaContext::useOrtho(float x, float y, float halfSize, float depth)
{
    m_extent = halfSize;
    m_centreX = x;
    m_centreY = y;
    m_depth = depth;
    glViewport(0, 0, m_width, m_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(x - halfSize, x + halfSize, y - halfSize, y + halfSize, -depth, depth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

FeedbackVertex OsMesaContext::toObject(const FeedbackVertex& window) const
{
    // Undoes the viewport and glOrtho. With width 200, extent 10 and centre 0, window x 150 gives
    // 150 / 200 * 20 - 10 = 5. Depth runs backwards: window z 0 is the near side, at +m_depth.
    const float e = m_extent;
    return {m_centreX + window.x / static_cast<float>(m_width) * 2 * e - e,
            m_centreY + window.y / static_cast<float>(m_height) * 2 * e - e, m_depth - window.z * 2 * m_depth};
}

std::array<std::uint8_t, 4> OsMesaContext::pixelAt(float x, float y) const
{
    const float e = m_extent;
    const int column = static_cast<int>((x - m_centreX + e) / (2 * e) * static_cast<float>(m_width));
    const int row = static_cast<int>((y - m_centreY + e) / (2 * e) * static_cast<float>(m_height));
    // The right and top edges map to one past the last column and row, hence the clamp. A point
    // outside the view reads the nearest border pixel.
    return pixel(std::clamp(column, 0, m_width - 1), std::clamp(row, 0, m_height - 1));
}

std::vector<FeedbackPrimitive> feedback(const std::function<void()>& draw, std::size_t bufferFloats)
{
    std::vector<GLfloat> buffer(bufferFloats);
    // GL requires the buffer to be set before feedback mode is entered. Leaving the mode returns
    // the number of floats written, negative on overflow; the loop below then does not run and the
    // result is empty.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint count = glRenderMode(GL_RENDER);
    EXPECT_GE(count, 0) << "feedback buffer of " << bufferFloats << " floats overflowed";

    std::vector<FeedbackPrimitive> primitives;
    auto vertexAt = [&](GLint i) { return FeedbackVertex{buffer[i], buffer[i + 1], buffer[i + 2]}; };
    for (GLint i = 0; i < count;) {
        const auto token = static_cast<GLenum>(buffer[i++]);
        FeedbackPrimitive primitive{token, {}};
        GLint vertices = 0;
        switch (token) {
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            vertices = 1;
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            vertices = 2;
            break;
        case GL_POLYGON_TOKEN:
            // A polygon carries its vertex count after the token: a triangle takes 1 + 1 + 3 * 3 =
            // 11 floats.
            vertices = static_cast<GLint>(buffer[i++]);
            break;
        case GL_PASS_THROUGH_TOKEN:
            ++i; // the marker value; no vertex
            break;
        default:
            // The length of an unknown record is not known, so reading cannot go on; what was read
            // so far is returned.
            ADD_FAILURE() << "unknown feedback token " << token;
            return primitives;
        }
        for (GLint v = 0; v < vertices; ++v, i += 3)
            primitive.vertices.push_back(vertexAt(i));
        primitives.push_back(std::move(primitive));
    }
    return primitives;
}

std::vector<FeedbackVertex> feedbackVertices(const std::function<void()>& draw)
{
    std::vector<FeedbackVertex> all;
    for (const FeedbackPrimitive& primitive : feedback(draw))
        all.insert(all.end(), primitive.vertices.begin(), primitive.vertices.end());
    return all;
}

std::array<float, 16> currentMatrix(GLenum which)
{
    std::array<float, 16> matrix{};
    glGetFloatv(which, matrix.data());
    return matrix;
}

} // namespace talmo::test
