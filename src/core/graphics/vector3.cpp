#include "graphics/vector3.h"

namespace talmo {

void Vector3::rotate(int axis, float& px, float& py, float& pz, float degrees)
{
    // Most bodies stand unturned about most axes; a turn by nothing leaves the point.
    if (degrees == 0.0f)
        return;
    // The elements of a diagram all share its turn: the sine and cosine of the last angle
    // are kept rather than worked out again for every point.
    thread_local float lastDegrees = 0.0f, lastCosine = 1.0f, lastSine = 0.0f;
    if (degrees != lastDegrees) {
        const float theta = degrees * degreesToRadians;
        lastCosine = std::cos(theta);
        lastSine = std::sin(theta);
        lastDegrees = degrees;
    }
    const float c = lastCosine;
    const float s = lastSine;
    const float ox = px, oy = py, oz = pz;
    switch (axis) {
    case AxisX:
        py = oy * c - oz * s;
        pz = oy * s + oz * c;
        break;
    case AxisY:
        px = ox * c - oz * s;
        pz = ox * s + oz * c;
        break;
    case AxisZ:
        px = ox * c + oy * s;
        py = -ox * s + oy * c;
        break;
    default:
        break;
    }
}

Vector3 Vector3::getAngles() const
{
    Vector3 t = *this;
    const float heading = t.angleY();
    t.rotateY(heading); // now in the X-Y plane with x >= 0
    const float elevation = t.angleZ();
    t.rotateX(elevation);
    const float roll = t.angleX();
    return {roll, heading, elevation};
}

} // namespace talmo
