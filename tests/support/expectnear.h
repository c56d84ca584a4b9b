// Component-wise comparison of vectors within a tolerance, for gtest.
#pragma once

#include <gtest/gtest.h>

#include "graphics/vector3.h"

namespace talmo::test {

inline void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace talmo::test
