/*
 * Supplies the scalar helpers and small value types that positions, rotations, colours and screen
 * areas are computed with. The short operations are inline, while the heavier ones, such as matrix
 * inversion and quaternion interpolation, are declared here and defined out of line. The types
 * hold plain floats by value and share no state, so a copy is independent of its source. Vector
 * and colour blending clamps its factor through Mathf::Clamp01 unless the name says Unclamped.
 * Rotations start as a Quaternion and can be combined with a position and a scale into a
 * Matrix4x4, which then maps points and vectors between spaces.
 */
#pragma once
// The engine's one set of math types. Left-handed, y up, z forward; angles in degrees
// at the interface, Euler rotations applied about z, then x, then y.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Nabtopia::Platform {

namespace Mathf {
inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

// The lower bound is tested first, so with lo above hi a value under lo still comes back as lo. A
// NaN fails both comparisons and is returned unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// With t held to 0..1 the result stays between the ends: Lerp(10, 20, 1.5) gives 20, where
// LerpUnclamped gives 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// An empty range returns 0 instead of dividing by zero. Reversed ranges work, because both
// differences change sign: InverseLerp(10, 0, 7.5) is -2.5 / -10 = 0.25.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
// Wraps t into [0, length).
float Repeat(float t, float length);
float MoveTowards(float current, float target, float maxDelta);
// The tolerance is the larger of a relative part, one millionth of the bigger magnitude, and a
// fixed floor of 8e-6. The floor rules for magnitudes below 8, which keeps comparisons with zero
// usable; near 1000 the allowed difference grows to about 0.001.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}
// Zero counts as positive, so the result is 1 or -1 and never 0. Code that multiplies by it does
// not lose its value at v = 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // There is no test for zero, so s must be nonzero for a finite result.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison of both components, without tolerance. RectTransform relies on this to
    // notice even the smallest change to a position since its last layout.
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only a comparison is needed; the limit must then be squared too,
    // so a length of 0.5 is compared as 0.25.
    float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const;
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    // Multiplies component by component, which is how a size is stretched differently on each
    // axis; Dot is the product that yields one number.
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
};
// Lets the scalar stand on the left as well, which a member operator cannot offer.
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    // Index 0 is x, 1 is y and every other value falls through to z, so an index out of range is
    // not reported. The reference points into this vector and must not outlive it.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const;
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign: Cross(Up(), Forward()) is (1, 0, 0), which is
    // Right(), and swapping the two gives Left(). Parallel inputs give the zero vector, which has
    // no direction to normalise.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    // Clamps t, then shares the arithmetic of LerpUnclamped so that the two agree inside 0..1.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Works on each axis separately, so the result may equal neither input: the minimum of (1, 5,
    // 0) and (3, 2, 4) is (1, 2, 0). Together with Max this can grow a bounding box point by
    // point.
    static Vector3 Min(const Vector3& a, const Vector3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vector3 Max(const Vector3& a, const Vector3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
    // Angle in degrees between two directions.
    static float Angle(const Vector3& from, const Vector3& to);
};
inline constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;
    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
};

struct Color {
    // Alpha starts at 1, so a default colour is opaque black and differs from Clear(), whose alpha
    // is 0.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Arithmetic covers alpha and does not clamp, so White() + White() has 2 in all four channels,
    // and White() - Red() ends with alpha 0. Lerp needs those raw differences for its b - a step.
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Channel by channel product, as used for tinting: white leaves the other colour unchanged,
    // and the two alphas multiply as well.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static Color Lerp(const Color& a, const Color& b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    // From 8-bit channels, as colours are usually written.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // Dividing by 255 maps 0 to 0 and 255 to exactly 1; 128 becomes about 0.502. Channels are
        // not clamped, so 300 would come out above 1.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

struct Quaternion {
    // The default is the identity rotation, w = 1 with no vector part. An all-zero quaternion is
    // not a rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // Rotation about z, then x, then y (degrees).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Rotation whose forward (z) looks along `forward`, with y as close to `up` as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Inverse(const Quaternion& q);

    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const;
    // The right operand applies first. Transform depends on this order when it computes a world
    // rotation as parent * local, and again when it recovers local as Inverse(parent) * world.
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(const Vector3& v) const;
};

// Column-major 4x4 matrix (m[column][row]), as OpenGL takes it.
struct Matrix4x4 {
    // Starts as the identity. Each inner brace is one column, so the translation lives in the last
    // group, m[3][0] to m[3][2].
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    // Empty braces are enough because the member initialiser already fills in the identity.
    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Scale(const Vector3& s);
    static Matrix4x4 Rotate(const Quaternion& r);
    // Left-handed view space looking down +z, clip space z in [-1, 1].
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);

    // Takes the usual row, column order and swaps it for storage: At(0, 3) reads m[3][0], the x
    // translation. Use this instead of indexing m where the order could be confused.
    float& At(int row, int col) { return m[col][row]; }
    float At(int row, int col) const { return m[col][row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(const Vector4& v) const;
    Vector3 MultiplyPoint(const Vector3& p) const;      // with perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;   // affine only
    Vector3 MultiplyVector(const Vector3& v) const;
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;
    // Reads the translation column directly, which is where an affine matrix puts its local
    // origin.
    Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
};

// A half-line from `origin` along the unit vector `direction` (picking, raycasts).
struct Ray {
    Vector3 origin{};
    // Forward by default, so an untouched ray already satisfies the unit length rule. The field is
    // public, and code that assigns it directly must keep the length at 1.
    Vector3 direction{0, 0, 1};
    constexpr Ray() = default;
    // Normalising here lets GetPoint take real distances: a ray from the origin along (0, 0, 5)
    // reaches (0, 0, 2) at distance 2, not (0, 0, 10).
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned area stored as its lowest corner plus a size, so xMax and yMax are derived and
// follow when x or width changes. Sizes are expected not to be negative; with a negative width or
// height, Contains is false for every point.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr bool operator==(const Rect&) const = default;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The low edges are inside and the high edges outside, so a point on the border of two
    // touching rectangles belongs to one of them. With widths of 10, x = 10 is outside the
    // rectangle starting at 0 and inside the one starting at 10.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

}  // namespace Nabtopia::Platform
