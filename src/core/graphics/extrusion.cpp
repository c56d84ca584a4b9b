/*
 * Turns a profile into a closed ring mesh and records it in a display list. The make functions
 * only choose a profile; build places the vertices, buildMesh adds quads and normals, and compile
 * records what emitMesh draws. An OpenGL context must be current for this, and the cap flags must
 * be set beforehand, since the list keeps the shape it was compiled with.
 */
#include "graphics/extrusion.h"

namespace talmo {

namespace {

// The standard right-handed cross product p x q (Vector3::cross has the operands swapped).
Vector3 crossProduct(const Vector3& p, const Vector3& q)
{
    return q.cross(p);
}

} // namespace

void Extrusion::makeCylinder(int rowCount, int segmentCount)
{
    // Two rows are the least, as the heights divide by rowCount - 1. On a refusal any earlier mesh
    // stays as it was.
    if (rowCount < 2 || segmentCount <= 0)
        return;
    std::vector<Vector3> profile(static_cast<std::size_t>(rowCount));
    // Three rows give the heights -0.5, 0 and 0.5.
    for (int j = 0; j < rowCount; ++j)
        profile[j] = {1.0f, static_cast<float>(j) / static_cast<float>(rowCount - 1) - 0.5f, 1.0f};
    build(profile, segmentCount, false);
}

void Extrusion::makeCone()
{
    // The middle ring lies on the straight line from base to tip, so it adds vertices without
    // bending the side.
    build({{1.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.5f}, {0.0f, 1.0f, 0.0f}}, 5, false);
}

void Extrusion::makeSphere(int segmentCount, int latitudeRows, bool wireframe)
{
    if (segmentCount <= 0)
        segmentCount = 10;
    if (latitudeRows < 2)
        return;
    // The extra row is a tip of radius 0 that closes the top.
    std::vector<Vector3> profile(static_cast<std::size_t>(latitudeRows) + 1);
    for (int i = 0; i < latitudeRows; ++i) {
        // The angle runs from 0 to 180 degrees, pole to pole. With three rows, row 1 is at 90
        // degrees: h is 0.5, the radius 0.5 and the height 0.
        const float phi = (1.0f / static_cast<float>(latitudeRows - 1)) * static_cast<float>(i) *
                          Vector3::degreesToRadians * 180.0f;
        const float h = (1.0f - std::cos(phi)) * 0.5f;
        float radius = std::sqrt(0.25f - (h - 0.5f) * (h - 0.5f));
        // A tiny ring at the pole still has edges with a direction, which the face normals need.
        if (radius == 0.0f)
            radius = 0.0001f;
        profile[i] = {radius, h - 0.5f, radius};
    }
    profile[latitudeRows] = {0.0f, 0.5f, 0.0f};
    // Set before build, which compiles the list. The flags stay off for later shapes made with the
    // same object.
    bottomCap = false;
    topCap = false;
    build(profile, segmentCount, wireframe);
}

void Extrusion::build(const std::vector<Vector3>& profile, int segmentCount, bool wireframe)
{
    segments = segmentCount;
    rows = static_cast<int>(profile.size());

    std::vector<Vector3> ring(static_cast<std::size_t>(segments));
    for (int s = 0; s < segments; ++s) {
        const float theta = (360.0f / static_cast<float>(segments)) * static_cast<float>(s) *
                            Vector3::degreesToRadians;
        // The 1 in y lets the profile's height through unchanged when the two are multiplied,
        // while x and z are scaled by its radius.
        ring[s] = {std::cos(theta), 1.0f, -std::sin(theta)};
    }

    vertices.assign(static_cast<std::size_t>(rows) * segments, {});
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < segments; ++s)
            vertices[r * segments + s].position = ring[s].multiply(profile[r]);

    buildMesh(wireframe);
}

void Extrusion::buildMesh(bool wireframe)
{
    const int last = rows - 1;
    // Wraps around the ring, so the last column joins the first: with 5 segments, s = 5 gives 0
    // and s = -1 gives 4.
    auto index = [this](int r, int s) { return r * segments + (s + segments) % segments; };
    auto position = [&](int r, int s) { return vertices[index(r, s)].position; };

    quads.clear();
    quads.reserve(static_cast<std::size_t>(last) * segments);
    for (int r = 0; r < last; ++r)
        for (int s = 0; s < segments; ++s)
            quads.push_back({index(r, s), index(r + 1, s), index(r + 1, s + 1), index(r, s + 1)});

    // Face normal at corner (r, k): across the ring times up the profile (down it on the last ring).
    std::vector<Vector3> faceNormals(vertices.size());
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < segments; ++k) {
            const Vector3 along = position(r, k + 1) - position(r, k);
            // The last ring has no ring above it and borrows the edge from below. Both edges are
            // taken upwards, so the normals of a cylinder point outwards throughout.
            const Vector3 up = r < last ? position(r + 1, k) - position(r, k)
                                        : position(last, k) - position(last - 1, k);
            faceNormals[index(r, k)] = crossProduct(along, up).normalize();
        }
    }
    // Needs all face normals finished, since column 0 also uses the last column's. Averaging the
    // faces on both sides smooths the shading around the ring.
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < segments; ++s)
            vertices[index(r, s)].normal = (faceNormals[index(r, s - 1)] + faceNormals[index(r, s)]).normalize();

    compile(wireframe);
}

void Extrusion::compile(bool wireframe)
{
    // The list belongs to this object until release(); no destructor deletes it.
    displayList = glGenLists(1);
    glNewList(displayList, GL_COMPILE);
    emitMesh(wireframe);
    glEndList();
}

void Extrusion::emitMesh(bool wireframe) const
{
    // In wireframe the same corners form one continuous line running from quad to quad.
    glBegin(wireframe ? GL_LINE_STRIP : GL_QUADS);
    for (const Quad& quad : quads) {
        for (int corner : quad) {
            const Vertex& v = vertices[corner];
            glNormal3f(v.normal.x, v.normal.y, v.normal.z);
            glVertex3f(v.position.x, v.position.y, v.position.z);
        }
    }
    glEnd();

    const int last = rows - 1;
    if (bottomCap) {
        glBegin(GL_TRIANGLE_FAN);
        glNormal3f(0.0f, -1.0f, 0.0f);
        glVertex3f(0.0f, vertex(0, 0).position.y, 0.0f);
        // Goes one step past the last segment, back to the first rim point, to close the fan
        // around the centre.
        for (int s = 0; s <= segments; ++s) {
            const Vector3& p = vertex(0, s % segments).position;
            glNormal3f(0.0f, -1.0f, 0.0f);
            glVertex3f(p.x, p.y, p.z);
        }
        glEnd();
    }
    if (topCap) {
        glBegin(GL_TRIANGLE_FAN);
        glNormal3f(0.0f, 1.0f, 0.0f);
        glVertex3f(0.0f, vertex(last, segments - 1).position.y, 0.0f);
        // Runs the rim backwards so that the top, like the sides and the bottom, is wound
        // clockwise seen from outside.
        for (int s = segments - 1; s >= -1; --s) {
            const Vector3& p = vertex(last, (s + segments) % segments).position;
            glNormal3f(0.0f, 1.0f, 0.0f);
            glVertex3f(p.x, p.y, p.z);
        }
        glEnd();
    }
}

void Extrusion::release()
{
    // 0 means no list, which makes a second release harmless. The row and segment counts and cap
    // flags keep their values.
    if (displayList != 0)
        glDeleteLists(displayList, 1);
    displayList = 0;
    quads.clear();
    vertices.clear();
}

} // namespace talmo
