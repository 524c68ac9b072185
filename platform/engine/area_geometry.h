// Geometry of the trigger areas' outlines: triangulation, and the overlap
// tests the contact system runs for every sampled pair (kept inline: they
// are its inner loop).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "areas.h"

namespace eng::geometry {

using Corners = std::array<uint16_t, 3>;  // a triangle as indices of an outline's corners

inline float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

inline float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? Clamp01(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2) : 0;
    return (p - (a + ab * t)).Length();
}

using Triangle = std::array<Vec2, 3>;

// A triangle's separating axes (its edges' normals; a point-like edge has
// none) and its own extent along each.
struct TriangleAxes {
    Vec2 axis[3];
    float lo[3], hi[3];
    bool use[3];
};

// Smallest and largest projection of a triangle's corners on an axis.
inline void Project(const Triangle& t, Vec2 axis, float& lo, float& hi) {
    lo = 1e30f, hi = -1e30f;
    for (auto p : t) {
        float d = p.x * axis.x + p.y * axis.y;
        lo = std::min(lo, d), hi = std::max(hi, d);
    }
}

inline TriangleAxes AxesOf(const Triangle& t) {
    TriangleAxes out{};
    for (int i = 0; i < 3; ++i) {
        Vec2 e = t[(i + 1) % 3] - t[i];
        Vec2 axis{-e.y, e.x};
        float len = axis.Length();
        out.use[i] = !(len < 1e-9f);
        if (!out.use[i]) continue;
        out.axis[i] = axis * (1.f / len);
        Project(t, out.axis[i], out.lo[i], out.hi[i]);
    }
    return out;
}

// Separating axes of two triangles; touching counts as apart.
inline bool TrianglesOverlap(const Triangle& a, const TriangleAxes& axesA, const Triangle& b,
                             const TriangleAxes& axesB) {
    constexpr float eps = 1e-5f;
    float lo, hi;
    for (int i = 0; i < 3; ++i) {
        if (!axesA.use[i]) continue;
        Project(b, axesA.axis[i], lo, hi);
        if (axesA.hi[i] <= lo + eps || hi <= axesA.lo[i] + eps) return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!axesB.use[i]) continue;
        Project(a, axesB.axis[i], lo, hi);
        if (hi <= axesB.lo[i] + eps || axesB.hi[i] <= lo + eps) return false;
    }
    return true;
}

inline bool CircleTriangle(Vec2 c, float r, const std::array<Vec2, 3>& t) {
    bool ccw = Cross(t[0], t[1], t[2]) > 0;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        float s = Cross(t[i], t[(i + 1) % 3], c);
        if (ccw ? s < 0 : s > 0) inside = false;
    }
    if (inside) return true;
    for (int i = 0; i < 3; ++i)
        if (SegmentDistance(c, t[i], t[(i + 1) % 3]) < r - 1e-5f) return true;
    return false;
}

// Splits a simple polygon (either winding, convex or not) into triangles,
// given as indices of its corners.
std::vector<Corners> TriangulateIndices(const std::vector<Vec2>& poly);
std::vector<Triangle> Triangulate(const std::vector<Vec2>& poly);
bool PointInPolygon(const std::vector<Vec2>& poly, Vec2 p);
bool TrianglesOverlap(const Triangle& a, const Triangle& b);
bool PolyPoly(const std::vector<Vec2>& a, const std::vector<Vec2>& b);
bool CirclePoly(const Shape& c, const std::vector<Vec2>& poly);

}  // namespace eng::geometry
