#include "graphics/vector3.h"

namespace talmo {

void Vector3::rotate(int axis, float& px, float& py, float& pz, float degrees)
{
    // Most bodies stand unturned about most axes; a turn by nothing leaves the point.
    if (degrees == 0.0f)
        return;
    const float theta = degrees * degreesToRadians;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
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
