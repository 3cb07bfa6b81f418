#pragma once
// Comparisons shared by the link tests: single-precision values with a
// tolerance, quaternions up to sign.

#include <osg/Quat>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace linktest {

constexpr float kTolerance = 1e-4f;

inline void expectVec3(const float* actual, float x, float y, float z, float tolerance = kTolerance)
{
    EXPECT_NEAR(x, actual[0], tolerance);
    EXPECT_NEAR(y, actual[1], tolerance);
    EXPECT_NEAR(z, actual[2], tolerance);
}

// q and -q are the same rotation.
inline void expectQuat(const float* actual, const osg::Quat& expected, double tolerance = 1e-4)
{
    double same = 0.0, opposite = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        same = std::max(same, std::fabs(actual[i] - expected[i]));
        opposite = std::max(opposite, std::fabs(actual[i] + expected[i]));
    }
    EXPECT_LT(std::min(same, opposite), tolerance)
        << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", " << actual[3] << ") vs ("
        << expected.x() << ", " << expected.y() << ", " << expected.z() << ", " << expected.w() << ")";
}

inline void setQuat(float* out, const osg::Quat& q)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>(q[i]);
}

inline osg::Quat yaw(double degrees)
{
    return osg::Quat(osg::DegreesToRadians(degrees), osg::Vec3d(0.0, 1.0, 0.0));
}

} // namespace linktest
