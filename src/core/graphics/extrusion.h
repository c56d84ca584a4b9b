// A solid of revolution: a profile swept around the Y axis, with smooth vertex normals,
// compiled once into a display list. The rods, cones, spheres and the sky dome are these.
#pragma once

#include <GL/gl.h>

#include <array>
#include <vector>

#include "graphics/vector3.h"

namespace talmo {

class Extrusion {
public:
    struct Vertex {
        Vector3 position;
        Vector3 normal;
    };
    // Corner indices into vertices: (r, s), (r+1, s), (r+1, s+1), (r, s+1).
    using Quad = std::array<int, 4>;

    int segments = 0;
    int rows = 0;
    std::vector<Vertex> vertices; // vertex (r, s) at r * segments + s
    std::vector<Quad> quads;      // quad (r, s) at r * segments + s
    bool bottomCap = true;
    bool topCap = true;
    GLuint displayList = 0;

    // A prism of radius 1 and height 1 centred on the origin; nothing for rows < 2 or segments < 1.
    void makeCylinder(int rows, int segments);
    // A five-sided cone of base radius 1 from height 0 to 1.
    void makeCone();
    // A sphere of diameter 1 centred on the origin, without caps; segments <= 0 means 10.
    void makeSphere(int segments, int latitudeRows, bool wireframe);

    void draw() const { glCallList(displayList); }
    void release();
    // Emits the mesh in immediate mode: what the display list records.
    void emitMesh(bool wireframe) const;

    const Vertex& vertex(int r, int s) const { return vertices[r * segments + s]; }

private:
    // Sweeps the profile (radius in x and z, height in y) around the Y axis and builds the mesh.
    void build(const std::vector<Vector3>& profile, int segmentCount, bool wireframe);
    void buildMesh(bool wireframe);
    void compile(bool wireframe);
};

} // namespace talmo
