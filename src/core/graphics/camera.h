// The viewer's eye in the UML space: moved by the user, sent on timed straight flights
// by the objects, and turned into the OpenGL view transform once per frame.
#pragma once

#include "graphics/vector3.h"

namespace talmo {

class Camera {
public:
    static constexpr float moveSpeed = 20.0f; // units per unit of the amount argument
    static constexpr float turnSpeed = 90.0f; // degrees per unit of the amount argument

    Vector3 position;
    Vector3 direction{0.0f, 0.0f, -1.0f};
    Vector3 lookAt{0.0f, 0.0f, -1.0f}; // always position + direction after any operation
    Vector3 up{0.0f, 1.0f, 0.0f};
    Vector3 flightEnd;
    Vector3 flightStart;
    bool flying = false;
    float flightDuration = 0.0f;
    float flightElapsed = 0.0f;
    // A flight that also turns the view: from flightStartDirection to flightEndDirection.
    bool turning = false;
    Vector3 flightStartDirection, flightEndDirection;
    // The view's shape, for flights that frame what they go to: width / height, and the
    // height in pixels. Set when the view is resized.
    float aspect = 4.0f / 3.0f;
    int viewHeight = 768;

    // Loads the view transform (gluLookAt) onto the current matrix.
    void apply() const;
    // A ray given in the view's frame (x right, y up, z into the screen) turned into the
    // world's. Every pick of a frame asks for the same ray: the last answer is kept.
    Vector3 rayToWorld(const Vector3& ray) const;
    // Advances a flight by dt seconds, then re-derives lookAt.
    void update(float dt);
    // Starts a linear flight from one point to another; replaces a flight under way.
    void flyTo(Vector3 from, Vector3 to, float duration);
    // The same, turning the view to the direction on the way.
    void flyTo(Vector3 from, Vector3 to, float duration, Vector3 toDirection);
    // Where the eye stands to see a box of world points (low, high) facing +z whole and
    // centred, looking along -z, with a little margin; never nearer than nearest to the box's
    // back (low z, the plane of an upright diagram).
    Vector3 framing(const Vector3& low, const Vector3& high, float nearest) const;

    void moveForward(float amount);
    void moveBackward(float amount);
    void moveLeft(float amount);
    void moveRight(float amount);
    void moveUp(float amount);
    void moveDown(float amount);
    // Turns about the world Y axis; a positive amount turns the view to the right.
    void turn(float amount);
    // Tilts about the horizontal axis; a positive amount tilts the view down. No clamp.
    void pitch(float amount);
    // Degrees: 90 looking along -Z, 0 along +X, 180 along -X, -90 along +Z.
    float heading() const;

private:
    Vector3 sideways() const;
    void deriveLookAt() { lookAt = position + direction; }

    mutable Vector3 m_lastRay, m_lastDirection, m_lastWorldRay;
    mutable bool m_hasWorldRay = false;
};

} // namespace talmo
