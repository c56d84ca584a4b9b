/*
 * Derives the six view planes from the OpenGL matrices and tests spheres and thick segments
 * against them. The planes face inwards, so a negative distance is outside. The matrices must be
 * those of the view when fromCurrentMatrices is called, and tested points must be in the
 * coordinates its modelview takes in. The tests lean towards showing: an object near a corner can
 * pass although it is out of sight.
 */
#include "graphics/frustum.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace talmo {

Frustum::Frustum()
{
    // This plane puts every point at distance 1, so a frustum not yet filled hides nothing.
    m_planes.fill({0, 0, 0, 1});
}

Frustum Frustum::fromCurrentMatrices()
{
    float p[16], m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // clip = P * M, column-major.
    float c[16];
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += p[k * 4 + row] * m[col * 4 + k];
            c[col * 4 + row] = sum;
        }
    // In column-major order a row's elements lie four apart. A point is inside when -w <= x <= w,
    // so w + x >= 0, row 3 plus row 0, is the left plane.
    auto rowOf = [&](int r) { return std::array<float, 4>{c[r], c[4 + r], c[8 + r], c[12 + r]}; };
    const auto r0 = rowOf(0), r1 = rowOf(1), r2 = rowOf(2), r3 = rowOf(3);
    Frustum frustum;
    const std::array<std::array<float, 4>, 6> planes = {{
        {r3[0] + r0[0], r3[1] + r0[1], r3[2] + r0[2], r3[3] + r0[3]}, // left
        {r3[0] - r0[0], r3[1] - r0[1], r3[2] - r0[2], r3[3] - r0[3]}, // right
        {r3[0] + r1[0], r3[1] + r1[1], r3[2] + r1[2], r3[3] + r1[3]}, // bottom
        {r3[0] - r1[0], r3[1] - r1[1], r3[2] - r1[2], r3[3] - r1[3]}, // top
        {r3[0] + r2[0], r3[1] + r2[1], r3[2] + r2[2], r3[3] + r2[3]}, // near
        {r3[0] - r2[0], r3[1] - r2[1], r3[2] - r2[2], r3[3] - r2[3]}, // far
    }};
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const auto& q = planes[i];
        // Dividing by the normal's length makes the distances true lengths, comparable with a
        // radius.
        const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
        frustum.m_planes[i] = length > 0 ? Plane{q[0] / length, q[1] / length, q[2] / length, q[3] / length}
                                         : Plane{0, 0, 0, 1};
    }
    return frustum;
}

bool Frustum::mayShow(const Vector3& centre, float radius) const
{
    // A sphere of radius 6 whose centre is 5 outside a plane still reaches in and passes.
    for (const Plane& plane : m_planes)
        if (plane.distanceTo(centre) < -radius)
            return false;
    return true;
}

bool Frustum::mayShowSegment(const Vector3& from, const Vector3& to, float radius) const
{
    // Clips the segment (0 at from, 1 at to) against each plane moved out by the radius;
    // a part left over may show.
    float enter = 0.0f, leave = 1.0f;
    for (const Plane& plane : m_planes) {
        const float atFrom = plane.distanceTo(from) + radius;
        const float atTo = plane.distanceTo(to) + radius;
        if (atFrom < 0.0f && atTo < 0.0f)
            return false;
        // With atFrom = -2 and atTo = 6 the crossing is at -2 / -8 = 0.25, so the part before it
        // is cut off. The signs differ here, so the divisor is not zero.
        if (atFrom < 0.0f)
            enter = std::max(enter, atFrom / (atFrom - atTo));
        else if (atTo < 0.0f)
            leave = std::min(leave, atFrom / (atFrom - atTo));
        // The parts left by different planes do not overlap, so nothing of the segment is inside
        // them all.
        if (enter > leave)
            return false;
    }
    return true;
}

} // namespace talmo
