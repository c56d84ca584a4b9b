// The geometry value type of the whole system: positions, directions, offsets, scales
// and rotation angles in degrees, all in single precision.
#pragma once

#include <cmath>

namespace talmo {

class Vector3 {
public:
    static constexpr float degreesToRadians = 0.0174532924f;
    static constexpr float radiansToDegrees = 57.29578f;

    // Rotation axes of rotate().
    enum Axis { AxisX = 1, AxisY = 2, AxisZ = 3 };

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vector3& set(float x_, float y_, float z_)
    {
        x = x_;
        y = y_;
        z = z_;
        return *this;
    }
    void clear() { set(0.0f, 0.0f, 0.0f); }
    float getX() const { return x; }
    float getY() const { return y; }
    float getZ() const { return z; }

    Vector3 operator+(const Vector3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vector3 operator-(const Vector3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 multiply(const Vector3& b) const { return {x * b.x, y * b.y, z * b.z}; }
    Vector3& operator+=(const Vector3& b) { return *this = *this + b; }
    Vector3& operator-=(const Vector3& b) { return *this = *this - b; }
    Vector3& scale(float s) { return *this = *this * s; }

    float dot(const Vector3& b) const { return x * b.x + y * b.y + z * b.z; }
    // Note the operand order: a.cross(b) is b x a.
    Vector3 cross(const Vector3& b) const
    {
        return {b.y * z - b.z * y, b.z * x - b.x * z, b.x * y - b.y * x};
    }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSquared()); }
    // A vector of length zero has no direction and stays as it is.
    Vector3& setLength(float newLength)
    {
        const float current = length();
        if (current != 0.0f)
            scale((1.0f / current) * newLength);
        return *this;
    }
    Vector3& normalize() { return setLength(1.0f); }

    // Rotates the point (x, y, z) in place about axis 1 (X), 2 (Y) or 3 (Z); any other axis
    // leaves it unchanged. About X +Y turns towards +Z, about Y +X towards +Z, about Z +X towards -Y.
    static void rotate(int axis, float& px, float& py, float& pz, float degrees);
    void rotateX(float degrees) { rotate(AxisX, x, y, z, degrees); }
    void rotateY(float degrees) { rotate(AxisY, x, y, z, degrees); }
    void rotateZ(float degrees) { rotate(AxisZ, x, y, z, degrees); }

    float angleX() const { return std::atan2(-z, y) * radiansToDegrees; }
    // The heading in the X-Z plane: 90 for (0, 0, -1), 0 for (1, 0, 0).
    float angleY() const { return std::atan2(-z, x) * radiansToDegrees; }
    float angleZ() const { return std::atan2(y, x) * radiansToDegrees; }
    // This vector turned about X, then Y, then Z by the angles of a rotation vector, the order
    // in which the space applies rotations.
    Vector3 rotatedBy(const Vector3& angles) const
    {
        Vector3 v = *this;
        v.rotateX(angles.x);
        v.rotateY(angles.y);
        v.rotateZ(angles.z);
        return v;
    }
    // The inverse of rotatedBy: back into the frame the angles turned away from.
    Vector3 unrotatedBy(const Vector3& angles) const
    {
        Vector3 v = *this;
        v.rotateZ(-angles.z);
        v.rotateY(-angles.y);
        v.rotateX(-angles.x);
        return v;
    }
    // The angles that turn a body towards this direction: y is the heading, z the elevation.
    Vector3 getAngles() const;

    bool operator==(const Vector3&) const = default;
};

// An RGB colour for glColor; the alpha is given separately by the caller.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}
    void set(float r_, float g_, float b_)
    {
        r = r_;
        g = g_;
        b = b_;
    }
    bool operator==(const Color&) const = default;
};

} // namespace talmo
