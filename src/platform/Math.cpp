/*
 * Supplies angle helpers, vectors, quaternions and 4x4 matrices for placing, turning and
 * projecting things. Matrices are stored as m[column][row] and multiply column vectors, so in a
 * product the right-hand factor acts first, and quaternion products follow the same order. Angles
 * are degrees in parameters and results and radians inside. The matrix builders start from a
 * default matrix and fill in only what differs from identity. Rotation builders fall back to
 * identity for a zero direction or axis, and callers of Normalized test for a zero vector to
 * detect that.
 */
#include "platform/Math.h"

namespace Nabtopia::Platform {

namespace Mathf {
float Repeat(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    // floor, unlike fmod, keeps negative input in range: Repeat(-30, 360) is -30 + 360 = 330.
    float r = t - std::floor(t / length) * length;
    // Rounding can lift a tiny negative t to length itself; folding it to 0 keeps the result below
    // length.
    return r >= length ? 0.0f : r;
}

// Gives the shorter signed turn, above -180 and up to 180: from 350 to 10 is 20, from 10 to 350 is
// 340 - 360 = -20.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself ends the motion exactly, without overshoot.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
}  // namespace Mathf

Vector2 Vector2::Normalized() const {
    float m = Magnitude();
    // A shorter vector has no dependable direction, so it becomes zero instead of being blown up
    // by the division.
    return m > 1e-5f ? *this / m : Vector2{};
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sq = v.SqrMagnitude();
    // Comparing squares avoids the square root when no clamping is needed.
    if (sq > maxLength * maxLength) return v.Normalized() * maxLength;
    return v;
}

Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.Magnitude();
    // The zero test still matters for a negative maxDelta, where the first test fails and d / dist
    // would divide by zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos gives NaN.
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // q = qy * qx * qz: z is applied first, then x, then y.
    float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f, hz = z * Mathf::Deg2Rad * 0.5f;
    Quaternion qx(std::sin(hx), 0, 0, std::cos(hx));
    Quaternion qy(0, std::sin(hy), 0, std::cos(hy));
    Quaternion qz(0, 0, std::sin(hz), std::cos(hz));
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Identity();
    // Half the angle, because rotating a vector applies the quaternion on both sides.
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// a * b turns by b first and then by a; swapping the factors generally gives another rotation.
Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(u x v) + 2u x (u x v)
    Vector3 u(x, y, z);
    // t holds 2(u x v), so both terms share one cross product. The formula assumes a unit
    // quaternion.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < Mathf::Epsilon) return Identity();
    return {x / m, y / m, z / m, w / m};
}

// Dividing by the squared length makes this a true inverse for quaternions that are not unit
// length too.
Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n < Mathf::Epsilon) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; min keeps acos in
    // its domain.
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // Close to 1, acos magnifies rounding, so tiny angles read as exactly 0. RotateTowards tests
    // for that 0 before dividing.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float cosom = Dot(a, b);
    // Negating b keeps its rotation but takes the shorter arc.
    if (cosom < 0.0f) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // For nearly equal rotations sinom approaches 0, so the weights turn linear. Otherwise, with
    // omega at 90 degrees and t = 0.5, both weights are sin 45 / 1 = 0.707.
    if (1.0f - cosom > 1e-5f) {
        float omega = std::acos(std::min(cosom, 1.0f));
        float sinom = std::sin(omega);
        s0 = std::sin((1.0f - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    } else {
        s0 = 1.0f - t;
        s1 = t;
    }
    return Quaternion(a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1)
        .Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Takes the same short way as Slerp without trigonometry, but the turning speed varies along the
// way.
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = Dot(a, bIn) < 0.0f ? Quaternion(-bIn.x, -bIn.y, -bIn.z, -bIn.w) : bIn;
    return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 stops overshoot. A negative
    // limit gives a negative t and turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f) {
        // forward is parallel to up: pick any perpendicular right.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Right(), f).Normalized();
    }
    // f and r are perpendicular unit vectors, so u needs no normalising.
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by a component that is not small, with s four times that component.
    // Identity has trace 3, so s = 4 and w = 1. A half turn about y has trace -1 and m11 as the
    // largest diagonal entry, so s = 4 and y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return Identity();
    // Opposite vectors leave a x b near zero, so any perpendicular axis serves; Up steps in when a
    // lies along Right.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and w is 1 + cos, which normalises to the half angle: at 90
    // degrees both are 1 and become 0.707. A zero input vector ends here as identity.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).Normalized();
}

namespace {
float WrapDegrees(float deg) {
    float r = Mathf::Repeat(deg, 360.0f);
    // Values a hair below 360 read as 0, as a player would expect.
    if (r > 360.0f - 1e-4f) r = 0.0f;
    return r;
}
}  // namespace

// Undoes Euler() and gives each angle in 0 to 360, so an x of -10 reads 350. Other triples can
// describe the same rotation, so the input angles need not come back.
Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    // Matrix entries of R = Ry Rx Rz that the extraction needs.
    float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float r20 = 2.0f * (q.x * q.z - q.w * q.y);
    float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    // Near x = +-90 the entries used by both atan2 calls shrink towards 0 and would give noise.
    if (std::fabs(sx) < 0.99999f) {
        ex = std::asin(sx);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Gimbal lock: x is +-90; fold all of the remaining turn into y.
        ex = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        // Here y and z turn about the same axis, so only their combination survives: Euler(90, 30,
        // 10) reads back as (90, 20, 0).
        ey = std::atan2(-r20, r00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            // Column c of the result is this matrix applied to column c of o.
            for (int k = 0; k < 4; ++k) s += m[k][rr] * o.m[c][k];
            r.m[c][rr] = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

// Divides by w, as projection matrices need; a w of 0 is treated as 1 to avoid dividing by zero.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = *this * Vector4(p.x, p.y, p.z, 1.0f);
    float w = r.w != 0.0f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

// Skips the bottom row and the divide, so it suits affine matrices only.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column: directions turn and scale but do not move.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    Matrix4x4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

// The columns are the turned x, y and z axes; q must be of unit length.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    Matrix4x4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0][0] = 1 - 2 * (yy + zz);
    r.m[0][1] = 2 * (xy + wz);
    r.m[0][2] = 2 * (xz - wy);
    r.m[1][0] = 2 * (xy - wz);
    r.m[1][1] = 1 - 2 * (xx + zz);
    r.m[1][2] = 2 * (yz + wx);
    r.m[2][0] = 2 * (xz + wy);
    r.m[2][1] = 2 * (yz - wx);
    r.m[2][2] = 1 - 2 * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Matrix4x4 r = Rotate(q);
    // Scaling the columns equals Translate * Rotate * Scale without two full products: points are
    // scaled, then turned, then moved.
    for (int k = 0; k < 3; ++k) {
        r.m[0][k] *= s.x;
        r.m[1][k] *= s.y;
        r.m[2][k] *= s.z;
    }
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float n, float f) {
    Matrix4x4 r;
    float t = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    r.m[0][0] = t / aspect;
    r.m[1][1] = t;
    // View space looks down +z (left-handed): w = z.
    r.m[2][2] = (f + n) / (f - n);
    // Copies view z into w. With n = 1 and f = 3 the depth terms are 2 and -3: z = 1 gives -1 / 1
    // = -1 and z = 3 gives 3 / 3 = 1.
    r.m[2][3] = 1.0f;
    r.m[3][2] = -2.0f * f * n / (f - n);
    // The default 1 has to go, or w would be z + 1.
    r.m[3][3] = 0.0f;
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r;
    r.m[0][0] = 2.0f / (rt - l);
    r.m[1][1] = 2.0f / (t - b);
    r.m[2][2] = 2.0f / (f - n);
    r.m[3][0] = -(rt + l) / (rt - l);
    r.m[3][1] = -(t + b) / (t - b);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::Transposed() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) r.m[c][rr] = m[rr][c];
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // General 4x4 inverse by cofactors.
    const float* a = &m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing the cofactors above.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A singular matrix gives the default matrix and no error. The limit is absolute, so a uniform
    // scale of 1e-7, with determinant 1e-21, counts as singular too.
    if (std::fabs(det) < 1e-20f) return r;
    float invDet = 1.0f / det;
    float* o = &r.m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] * invDet;
    return r;
}

}  // namespace Nabtopia::Platform
