// The part of the space the current view can show, taken from the GL matrices, so that
// the draw pass can skip what lies entirely outside it.
#pragma once

#include <array>

#include "graphics/vector3.h"

namespace talmo {

class Frustum {
public:
    // The six planes of the current projection times model-view matrix.
    static Frustum fromCurrentMatrices();
    // A frustum that contains everything.
    Frustum();

    // Whether any part of the sphere may be in view.
    bool mayShow(const Vector3& centre, float radius) const;
    // Whether any part of the segment, thickened by the radius, may be in view.
    bool mayShowSegment(const Vector3& from, const Vector3& to, float radius) const;

private:
    struct Plane {
        float a, b, c, d; // a*x + b*y + c*z + d >= 0 inside, with (a, b, c) of unit length
        float distanceTo(const Vector3& p) const { return a * p.x + b * p.y + c * p.z + d; }
    };
    std::array<Plane, 6> m_planes;
};

} // namespace talmo
