// One child attached to a parent object: where it stands relative to the parent and how
// much smaller it is drawn. The child's instances are turned as the parent's are.
#pragma once

#include <cstdint>

#include "graphics/vector3.h"

namespace talmo {

class IUObject;

struct ChildLink {
    IUObject* child = nullptr; // not owned
    Vector3 offset;            // before the parent instance's rotation and scale
    float factor = 0.5f;       // scale relative to the parent instance: 0.1 below a use case
    // Which appearance of the child on the parent this link is, counted from 0 in the order
    // of attaching: a diagram can show one element several times. Its instances carry it.
    std::uint16_t appearance = 0;
};

} // namespace talmo
