#pragma once
// Helpers of the render tests: the shared log capture and a vector comparison.
#include "engine/core/Math.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace vk::test {

inline void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace vk::test
