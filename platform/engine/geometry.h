// Small value types: points, colours and a 2D affine transform with depth.
#pragma once

#include <cmath>
#include <string>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Lengths of 1e-5 or less give the zero vector, which avoids dividing by zero, so a caller
    // can't count on a result of length 1.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// t is not clamped: from 0 to 10, a t of 1.5 gives 15. Pass it through Clamp01 where overshoot is
// unwanted.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

// The engine's usual text form of a point: "(1.50, -2.00, 0.00)".
std::string ToString(Vec3 v);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
};

// Affine 2D transform (rotation about z, scale, translation) plus depth.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // [a b; c d] linear part
    // sz scales the depth of whatever is placed under this transform, as tx and ty shift its plane
    // position.
    float tx = 0, ty = 0, z = 0, sz = 1;

    // The cosine and sine of a turn given in degrees.
    struct Turn {
        float cs = 1, sn = 0;
        static Turn Of(float rotDeg) {
            float r = rotDeg * 3.14159265358979f / 180.f;
            // Most things never turn: no turn is exactly (1, r), r = +0 or -0.
            if (r == 0) return {1.f, r};
            return {std::cos(r), std::sin(r)};
        }
    };
    static Affine Make(Vec3 pos, float rotDeg, Vec3 scale) { return Make(pos, Turn::Of(rotDeg), scale); }
    static Affine Make(Vec3 pos, Turn t, Vec3 scale) {
        // The scale acts first, then the turn, then the move. With 90 degrees and scale (2, 1) the
        // linear part is about [0 -1; 2 0], so (1, 0) lands at (0, 2) from pos.
        return {t.cs * scale.x, -t.sn * scale.y, t.sn * scale.x, t.cs * scale.y, pos.x, pos.y, pos.z, scale.z};
    }
    // The right-hand transform is applied first, so a parent goes on the left: (P * L).Apply(p)
    // equals P.Apply(L.Apply(p)), up to rounding.
    Affine operator*(const Affine& o) const {
        return {a * o.a + b * o.c,        a * o.b + b * o.d,        c * o.a + d * o.c, c * o.b + d * o.d,
                a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty, z + o.z * sz,      sz * o.sz};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec3 Apply(Vec3 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, z + p.z * sz}; }
    Affine Inverse() const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) det = 1e-12f;
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        float isz = std::fabs(sz) < 1e-12f ? 0.f : 1.f / sz;
        // The translation is undone in the inverse's own axes: scale 2 with tx 3 inverts to scale
        // 0.5 with tx -1.5, so 5 goes back to 1.
        return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty), -z * isz, isz};
    }
};

}  // namespace eng
