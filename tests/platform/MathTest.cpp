/*
 * Checks the vector, quaternion, matrix and angle helpers against hand-worked values and round
 * trips. The cases pin the conventions other code depends on: degrees, a left-handed space with y
 * up, Euler turns applied z then x then y, and angles read back from 0 up to 360. ExpectVec does
 * the componentwise comparison with a tolerance.
 */
#include <gtest/gtest.h>

#include "platform/Math.h"

namespace Nabtopia::Platform {
namespace {

void ExpectVec(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct EulerCase {
    Vector3 in;
    Vector3 out;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

// Angles come back wrapped, so -90 reads as 270 and -30 as 330. The tolerance is wider than
// ExpectVec's default because these are degrees that have been through a quaternion and back.
TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
    ExpectVec(Quaternion::Euler(GetParam().in).EulerAngles(), GetParam().out, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{30, 45, 60}, {30, 45, 60}}, EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           EulerCase{{-90 + 1, 0, 0}, {271, 0, 0}},
                                           EulerCase{{10, 200, -30}, {10, 200, 330}},
                                           EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{0, 360, 0}, {0, 0, 0}},
                                           // Gimbal lock: all the turn moves into y.
                                           EulerCase{{90, 30, 0}, {90, 30, 0}}));

TEST(Math, EulerAppliesZThenXThenY) {
    // z first: forward stays, right turns to up; then x: up turns to -forward... compare
    // against the composition written out by hand.
    Quaternion q = Quaternion::Euler(30, 45, 60);
    // In a quaternion product the rightmost factor acts on the vector first, so this reads z, x, y
    // from right to left.
    Quaternion byHand = Quaternion::AngleAxis(45, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                        Quaternion::AngleAxis(60, Vector3::Forward());
    // Three different nonzero components make a swapped axis or a wrong order show up in the
    // result.
    Vector3 v(0.3f, -0.7f, 1.1f);
    ExpectVec(q * v, byHand * v);
    // Known values of this rotation (left-handed, y up).
    EXPECT_NEAR(q.x, 0.3919f, 1e-4);
    EXPECT_NEAR(q.y, 0.2005f, 1e-4);
    EXPECT_NEAR(q.z, 0.3604f, 1e-4);
    // With half angles of 15, 22.5 and 30 degrees, w is the product of the cosines plus the
    // product of the sines: 0.7728 + 0.0495, about 0.8224.
    EXPECT_NEAR(q.w, 0.8224f, 1e-4);
}

TEST(Math, TurningAboutYMovesForwardToRight) {
    ExpectVec(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    // A positive turn about x tips forward downwards, the left-handed sense.
    ExpectVec(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
}

TEST(Math, LookRotationSlerpAndAngle) {
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    ExpectVec(look * Vector3::Forward(), {1, 0, 0});
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), look), 90, 1e-3);
    Quaternion half = Quaternion::Slerp(Quaternion::Identity(), look, 0.5f);
    EXPECT_NEAR(half.EulerAngles().y, 45, 1e-3);
    Quaternion lerp = Quaternion::Lerp(Quaternion::Identity(), look, 1.0f);
    EXPECT_NEAR(Quaternion::Angle(lerp, look), 0, 1e-2);
    Quaternion up = Quaternion::LookRotation({0, 1, 0});  // parallel to up still gives a rotation
    ExpectVec(up * Vector3::Forward(), {0, 1, 0});
    ExpectVec(Quaternion::Inverse(look) * (look * Vector3(1, 2, 3)), {1, 2, 3});
}

TEST(Math, MatrixInverseAndTrs) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p(0.5f, -1, 2);
    // Rotation combined with unequal scales means that transposing the upper 3x3 part would not
    // invert this matrix.
    ExpectVec(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    ExpectVec(m.GetPosition(), {1, 2, 3});
}

TEST(Math, AngleHelpers) {
    // The result is the shortest signed turn: 10 - 350 = -340, and adding 360 gives 20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-90, 360), 270);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    // The factor is clamped to 1, so 2 yields 10 and not 20.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
}

}  // namespace
}  // namespace Nabtopia::Platform
