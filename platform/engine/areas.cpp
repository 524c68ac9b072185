/*
 * Turns area components into outlines and answers whether shapes overlap or hold a point.
 * MakeOutline derives what the tests need from an area's local points (bound, extent, box,
 * triangles) and redoes it only when those points differ from the last ones. ShapeOf places an
 * area in the world through a matrix; Overlaps and Contains then work on such shapes. PickArea
 * uses the cached bound to pass over far areas before it places any outline.
 */
#include "areas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "area_geometry.h"
#include "engine.h"

namespace eng {

using geometry::TriangulateIndices;

// Corners in order around the box: size 4 by 2 at offset (1, 0) gives (-1,-1), (3,-1), (3,1),
// (-1,1).
std::vector<Vec2> BoxArea::LocalPoints() const {
    Vec2 h = size * 0.5f;
    return {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y}, offset + Vec2{-h.x, h.y}};
}

std::vector<Vec2> PolygonArea::LocalPoints() const {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (auto p : points) out.push_back(p + offset);
    return out;
}

namespace {

// Measured from the object's origin, not the outline's middle, so the offset counts and the bound
// holds under any rotation about that origin.
float BoundOf(const std::vector<Vec2>& pts) {
    float r = 0;
    for (auto p : pts) r = std::max(r, p.Length());
    return r;
}

// Minimum over edge directions of the outline's width across that edge.
float ExtentOf(const std::vector<Vec2>& pts) {
    if (pts.size() < 3) return 0;
    float best = 1e30f;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 e = pts[(i + 1) % pts.size()] - pts[i];
        float len = e.Length();
        // Repeated points make an edge with no direction, which would divide by zero.
        if (len < 1e-9f) continue;
        Vec2 nrm{-e.y / len, e.x / len};
        float lo = 1e30f, hi = -1e30f;
        for (auto p : pts) {
            float d = p.x * nrm.x + p.y * nrm.y;
            lo = std::min(lo, d), hi = std::max(hi, d);
        }
        // A box of 4 by 2 gives 2, its narrow side.
        best = std::min(best, hi - lo);
    }
    return best;
}

}  // namespace

float Area::LocalBound() const {
    if (IsCircle()) return offset.Length() + LocalRadius();
    return BoundOf(LocalPoints());
}

float Area::LocalExtent() const {
    if (IsCircle()) return 2 * LocalRadius();
    return ExtentOf(LocalPoints());
}

// The key is what MakeOutline compares to notice a change. A circle has no corners, so its center
// and radius stand in as two points.
void Area::OutlineKey(std::vector<Vec2>& out) const {
    out.clear();
    if (IsCircle()) {
        out.push_back(offset);
        out.push_back({LocalRadius(), 0});
    } else {
        out = LocalPoints();
    }
}

// Same corners as LocalPoints, but written into the caller's vector, whose storage is reused from
// call to call.
void BoxArea::OutlineKey(std::vector<Vec2>& out) const {
    Vec2 h = size * 0.5f;
    out.assign(
        {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y}, offset + Vec2{-h.x, h.y}});
}

void PolygonArea::OutlineKey(std::vector<Vec2>& out) const {
    out.clear();
    for (auto p : points) out.push_back(p + offset);
}

// True on the first call and once after each change: asking also records the current values, so a
// second call right after returns false.
bool BoxArea::FieldsChanged() const {
    if (seen_ && size == seenSize_ && offset == seenOffset_) return false;
    seen_ = true, seenSize_ = size, seenOffset_ = offset;
    return true;
}

bool CircleArea::FieldsChanged() const {
    if (seen_ && radius == seenRadius_ && offset == seenOffset_) return false;
    seen_ = true, seenRadius_ = radius, seenOffset_ = offset;
    return true;
}

bool PolygonArea::FieldsChanged() const {
    if (seen_ && offset == seenOffset_ && points == seenPoints_) return false;
    seen_ = true, seenOffset_ = offset, seenPoints_ = points;
    return true;
}

const Area::Outline& Area::MakeOutline() const {
    OutlineKey(key_);
    // Compares the points themselves, so fields that were changed and set back cost no new outline
    // and keep the version.
    if (haveOutline_ && key_ == outline_.points) return outline_;
    haveOutline_ = true;
    static uint64_t versions = 0;
    outline_.version = ++versions;
    outline_.points = key_;
    outline_.triangles.clear();
    outline_.mirrored.clear();
    // Leaves before the code below, which would take the circle's center and radius for corners.
    if (IsCircle()) {
        outline_.bound = LocalBound();
        outline_.extent = LocalExtent();
        return outline_;
    }
    // Many areas share one outline (a board of equal tiles): the last one made
    // on this thread is taken over whole when the points are the same.
    thread_local Outline made;
    thread_local bool haveMade = false;
    if (haveMade && made.points == key_) {
        outline_.bound = made.bound, outline_.extent = made.extent;
        outline_.lo = made.lo, outline_.hi = made.hi;
        outline_.triangles = made.triangles, outline_.mirrored = made.mirrored;
        return outline_;
    }
    outline_.bound = BoundOf(key_);
    outline_.extent = ExtentOf(key_);
    outline_.lo = outline_.hi = key_.empty() ? Vec2{} : key_[0];
    for (auto p : key_) {
        outline_.lo = {std::min(outline_.lo.x, p.x), std::min(outline_.lo.y, p.y)};
        outline_.hi = {std::max(outline_.hi.x, p.x), std::max(outline_.hi.y, p.y)};
    }
    // Triangles name corners by 16-bit indices; a larger outline keeps its bounds but gets no
    // triangles.
    if (key_.size() <= 0xffff) {
        outline_.triangles = TriangulateIndices(key_);
        // Under a mirroring transform the outline's winding turns: its
        // triangles are those of the mirror image.
        std::vector<Vec2> mirror = key_;
        // Only x is negated and the order stays, so the mirrored triangles' indices still fit the
        // original points.
        for (auto& p : mirror) p.x = -p.x;
        outline_.mirrored = TriangulateIndices(mirror);
    }
    made = outline_;
    haveMade = true;
    return outline_;
}

Shape ShapeOf(const Area& a, const Affine& m) {
    Shape s;
    if (a.IsCircle()) {
        s.circle = true;
        s.center = m.Apply(a.offset);
        // The result stays a circle even under unequal scaling, sized by the larger stretch:
        // radius 2 scaled by 1 and 3 becomes 6.
        float sx = std::sqrt(m.a * m.a + m.c * m.c), sy = std::sqrt(m.b * m.b + m.d * m.d);
        s.radius = a.LocalRadius() * std::max(sx, sy);
    } else {
        for (auto p : a.LocalPoints()) s.points.push_back(m.Apply(p));
    }
    return s;
}

bool Overlaps(const Shape& a, const Shape& b) {
    // Touching counts as apart: two circles of radius 1 at distance 2 do not overlap.
    if (a.circle && b.circle) return (a.center - b.center).Length() < a.radius + b.radius - 1e-5f;
    if (a.circle) return geometry::CirclePoly(a, b.points);
    if (b.circle) return geometry::CirclePoly(b, a.points);
    return geometry::PolyPoly(a.points, b.points);
}

// A point on a circle's rim is inside; a shape with fewer than three corners holds no point.
bool Contains(const Shape& s, Vec2 p) {
    if (s.circle) return (p - s.center).Length() <= s.radius;
    return s.points.size() >= 3 && geometry::PointInPolygon(s.points, p);
}

bool Area::Contains(Vec2 world) const { return eng::Contains(ShapeOf(*this, gameObject().WorldMatrix()), world); }

// Returns the area under the point with the lowest z; at equal z the object with the higher order
// wins. Null when no enabled area on an active object holds the point.
Area* PickArea(Scene& scene, Vec2 world) {
    Area* best = nullptr;
    float bestZ = 0;
    uint64_t bestOrder = 0;
    thread_local std::vector<Area*> areas;
    scene.AllComponents(areas);
    for (Area* a : areas) {
        GameObject* o = &a->gameObject();
        if (!a->enabled || o->IsDestroyed() || !o->activeInHierarchy()) continue;
        // No point of the area lies farther from its object's origin than
        // its bound, stretched by at most the matrix's size: a point well
        // beyond that is not in it, and its outline need not be placed.
        const Affine m = o->WorldMatrix();
        // The root of the squared entries is never less than the matrix's real stretch: a uniform
        // scale of 2 gives about 2.83, so the shortcut may keep an area too many but drops none
        // that holds the point.
        const float reach = a->LocalOutline().bound * std::sqrt(m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d);
        const Vec2 d{world.x - m.tx, world.y - m.ty};
        // The small margin absorbs rounding. A reach that is not finite proves nothing, so the
        // exact test decides.
        if (std::isfinite(reach) && d.Length() > reach * 1.001f + 1e-3f) continue;
        if (!eng::Contains(ShapeOf(*a, m), world)) continue;
        float z = o->position().z;
        if (!best || z < bestZ - 1e-6f || (std::fabs(z - bestZ) <= 1e-6f && o->order() > bestOrder)) {
            best = a;
            bestZ = z;
            bestOrder = o->order();
        }
    }
    return best;
}

}  // namespace eng
