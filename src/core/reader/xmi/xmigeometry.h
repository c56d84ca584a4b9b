// Where a diagram element of an XMI file stands on its diagram's plane: the file's geometry
// read, and mapped with its origin at (-15, 15) on the plane, 0.02 units per geometry unit
// (2000 geometry units reach the plane's right and bottom edges from there).
#pragma once

#include <optional>
#include <string_view>

#include "graphics/vector3.h"

namespace talmo::xmigeometry {

constexpr float scale = 0.02f;
constexpr float originX = -15.0f;
constexpr float originY = 15.0f;
constexpr float canvasSize = 2000.0f;

// A coordinate or size as files write it: a finite number, blanks and a leading "+" allowed;
// nothing for anything else.
std::optional<float> number(std::string_view text);

// The top-left corner of a diagram element from its geometry, written either as
// "x, y, w, h" (centre and size; further numbers are ignored) or as
// "Left=..;Top=..;Right=..;Bottom=..;". False, leaving x and y alone, for anything else.
bool corner(std::string_view geometry, float& x, float& y, float& width, float& height);

// The point on the plane of a point of the file's geometry (x to the right, y down).
constexpr Vector3 onPlane(float x, float y)
{
    return {x * scale + originX, originY - y * scale, 0.0f};
}

} // namespace talmo::xmigeometry
