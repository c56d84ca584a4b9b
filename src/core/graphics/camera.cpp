/*
 * Moves and turns the eye and supplies the view transform. The position and direction are the real
 * state; moves, turns and update end by deriving lookAt from them, which apply then hands to
 * gluLookAt. A flyTo only records the ends of a flight, and the calls to update carry it out.
 */
#include "graphics/camera.h"

#include <algorithm>
#include <cmath>

#include "graphics/scenegl.h"

#include <GL/glu.h>

namespace talmo {

void Camera::apply() const
{
    gluLookAt(position.x, position.y, position.z, lookAt.x, lookAt.y, lookAt.z, up.x, up.y, up.z);
}

Vector3 Camera::rayToWorld(const Vector3& ray) const
{
    // The position is no part of the key, since a ray is only rotated, not moved.
    if (m_hasWorldRay && ray == m_lastRay && direction == m_lastDirection)
        return m_lastWorldRay;
    Vector3 r(ray.x, ray.y, -ray.z);
    // Looking along -Z gives (1, 0, 0) here, whose heading is 0, so the ray then needs no turn
    // about Y.
    const Vector3 angles = Vector3(-direction.z, direction.y, -direction.x).getAngles();
    r.rotateX(angles.z);
    r.rotateY(angles.y);
    m_lastRay = ray;
    m_lastDirection = direction;
    m_lastWorldRay = r;
    m_hasWorldRay = true;
    return r;
}

void Camera::update(float dt)
{
    if (flying) {
        flightElapsed += dt;
        // Clamping makes the last step land exactly on the end: 1.9 of 2 seconds plus 0.2 becomes
        // 2, so t is 1.
        if (flightElapsed > flightDuration) {
            flightElapsed = flightDuration;
            flying = false;
        }
        // A flight without duration lands at once instead of dividing by zero.
        const float t = flightDuration > 0.0f ? flightElapsed / flightDuration : 1.0f;
        // Computed afresh from the start each time, so rounding does not build up, and a move made
        // during the flight is overwritten.
        position = flightStart + (flightEnd - flightStart) * t;
        if (turning) {
            Vector3 turned = flightStartDirection + (flightEndDirection - flightStartDirection) * t;
            // A blend that nearly cancels out has no usable direction; the previous one stays.
            if (turned.lengthSquared() > 1e-12f)
                direction = turned.normalize();
            // Cleared only after the final direction has been set.
            turning = flying;
        }
    }
    // Also runs without a flight, so direct changes to position or direction reach lookAt.
    deriveLookAt();
}

void Camera::flyTo(Vector3 from, Vector3 to, float duration)
{
    flightDuration = duration;
    flightElapsed = 0.0f;
    flying = true;
    turning = false;
    flightStart = from;
    flightEnd = to;
}

void Camera::flyTo(Vector3 from, Vector3 to, float duration, Vector3 toDirection)
{
    // Must come first, as the plain flight clears turning. A zero direction then leaves a flight
    // without a turn.
    flyTo(from, to, duration);
    if (toDirection.lengthSquared() == 0.0f)
        return;
    turning = true;
    flightStartDirection = direction;
    flightEndDirection = toDirection.normalize();
    // Opposite directions would pass through nothing: turn by way of the side.
    if ((flightStartDirection + flightEndDirection).lengthSquared() < 1e-6f)
        flightStartDirection = flightStartDirection + Vector3(1e-3f, 0, 0);
}

Vector3 Camera::framing(const Vector3& low, const Vector3& high, float nearest) const
{
    // Half the visible height at distance 1. A box 200 high therefore needs a distance of 100 *
    // 1.04 / spread.
    const float spread = static_cast<float>(std::tan(verticalFieldOfView * 0.5 * 3.14159265358979323846 / 180.0));
    constexpr float margin = 1.04f;
    const float fitHeight = (high.y - low.y) * 0.5f * margin / spread;
    const float fitWidth = (high.x - low.x) * 0.5f * margin / (spread * (aspect > 0.0f ? aspect : 1.0f));
    // The largest distance satisfies height, width and the minimum together.
    const float distance = std::max({nearest, fitHeight, fitWidth});
    const Vector3 centre = (low + high) * 0.5f;
    return {centre.x, centre.y, low.z + distance};
}

void Camera::moveForward(float amount)
{
    position += direction * (amount * moveSpeed);
    deriveLookAt();
}

void Camera::moveBackward(float amount)
{
    position -= direction * (amount * moveSpeed);
    deriveLookAt();
}

// The unit vector to the left of the view (up x direction); zero when looking along up,
// so that a sideways move then does nothing.
Vector3 Camera::sideways() const
{
    // Vector3::cross swaps its operands, so this is up x direction: looking along -Z with +Y up it
    // gives (-1, 0, 0).
    Vector3 s = direction.cross(up);
    if (s.lengthSquared() == 0.0f)
        return {};
    return s.normalize();
}

void Camera::moveLeft(float amount)
{
    position += sideways() * (amount * moveSpeed);
    deriveLookAt();
}

void Camera::moveRight(float amount)
{
    position -= sideways() * (amount * moveSpeed);
    deriveLookAt();
}

void Camera::moveUp(float amount)
{
    position += up * (amount * moveSpeed);
    deriveLookAt();
}

void Camera::moveDown(float amount)
{
    position -= up * (amount * moveSpeed);
    deriveLookAt();
}

void Camera::turn(float amount)
{
    Vector3::rotate(Vector3::AxisY, direction.x, direction.y, direction.z, amount * turnSpeed);
    deriveLookAt();
}

void Camera::pitch(float amount)
{
    // Turn the direction into the Y-Z plane, tilt it about X there, and turn it back.
    const float offset = heading() - 90.0f;
    // Looking along -Z the heading is 90 and the offset 0, so only the tilt acts. The offset is
    // taken once beforehand because the rotations change the heading.
    direction.rotateY(offset);
    direction.rotateX(-amount * turnSpeed);
    direction.rotateY(-offset);
    deriveLookAt();
}

float Camera::heading() const
{
    return direction.getAngles().y;
}

} // namespace talmo
