/*
 * Cuts outlines into triangles and builds the polygon overlap tests on them. PolyPoly and
 * CirclePoly triangulate on each call and stop at the first triangle that meets the other shape,
 * so concave outlines work as well as convex ones. An outline with fewer than three corners yields
 * no triangles and overlaps nothing.
 */
#include "area_geometry.h"

namespace eng::geometry {

// Counts the edges crossed by a ray from p towards larger x; an odd count means inside. A level
// edge fails the first comparison, so the division never meets a zero height.
bool PointInPolygon(const std::vector<Vec2>& poly, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Splits a simple polygon (either winding, convex or not) into triangles,
// given as indices of its corners.
std::vector<Corners> TriangulateIndices(const std::vector<Vec2>& poly) {
    std::vector<Corners> out;
    size_t n = poly.size();
    if (n < 3) return out;
    float area = 0;
    // Sums twice the signed area: the unit square (0,0), (1,0), (1,1), (0,1) gives 2, and walked
    // backwards -2, which reverses the index order below.
    for (size_t i = 0, j = n - 1; i < n; j = i++) area += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
    std::vector<size_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = area >= 0 ? i : n - 1 - i;  // counter-clockwise
    auto corners = [](size_t a, size_t b, size_t c) {
        return Corners{static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c)};
    };
    size_t guard = 0;
    // Ear clipping: each round cuts off one corner whose triangle holds no other corner, until
    // three remain.
    while (idx.size() > 3 && guard++ < n * n) {
        bool cut = false;
        for (size_t k = 0; k < idx.size(); ++k) {
            size_t ia = idx[(k + idx.size() - 1) % idx.size()], ib = idx[k], ic = idx[(k + 1) % idx.size()];
            Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            if (Cross(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t m = 0; m < idx.size() && empty; ++m) {
                Vec2 p = poly[idx[m]];
                // Compared by position, not index, so a repeated point does not block the ear it
                // belongs to.
                if (p == a || p == b || p == c) continue;
                if (Cross(a, b, p) > 0 && Cross(b, c, p) > 0 && Cross(c, a, p) > 0) empty = false;
            }
            if (!empty) continue;
            out.push_back(corners(ia, ib, ic));
            idx.erase(idx.begin() + static_cast<long>(k));
            cut = true;
            break;
        }
        if (!cut) break;  // degenerate outline: fall back to a fan below
    }
    if (idx.size() == 3) {
        out.push_back(corners(idx[0], idx[1], idx[2]));
    } else if (idx.size() > 3) {
        // Reached when no ear was found; the fan still covers the remaining corners with two fewer
        // triangles than corners.
        for (size_t k = 1; k + 1 < idx.size(); ++k) out.push_back(corners(idx[0], idx[k], idx[k + 1]));
    }
    return out;
}

std::vector<Triangle> Triangulate(const std::vector<Vec2>& poly) {
    std::vector<Triangle> out;
    for (auto& t : TriangulateIndices(poly)) out.push_back({poly[t[0]], poly[t[1]], poly[t[2]]});
    return out;
}

bool TrianglesOverlap(const Triangle& a, const Triangle& b) { return TrianglesOverlap(a, AxesOf(a), b, AxesOf(b)); }

bool PolyPoly(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    auto ta = Triangulate(a), tb = Triangulate(b);
    for (auto& x : ta)
        for (auto& y : tb)
            if (TrianglesOverlap(x, y)) return true;
    return false;
}

bool CirclePoly(const Shape& c, const std::vector<Vec2>& poly) {
    for (auto& t : Triangulate(poly))
        if (CircleTriangle(c.center, c.radius, t)) return true;
    return false;
}

}  // namespace eng::geometry
