#include "areas.h"

#include <algorithm>
#include <cmath>

#include "engine.h"

namespace eng {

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

float Area::LocalBound() const {
    if (IsCircle()) return offset.Length() + LocalRadius();
    float r = 0;
    for (auto p : LocalPoints()) r = std::max(r, p.Length());
    return r;
}

Shape ShapeOf(const Area& a, const Affine& m) {
    Shape s;
    if (a.IsCircle()) {
        s.circle = true;
        s.center = m.Apply(a.offset);
        float sx = std::sqrt(m.a * m.a + m.c * m.c), sy = std::sqrt(m.b * m.b + m.d * m.d);
        s.radius = a.LocalRadius() * std::max(sx, sy);
    } else {
        for (auto p : a.LocalPoints()) s.points.push_back(m.Apply(p));
    }
    return s;
}

namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Proper crossing of two segments (touching ends or collinear overlap do not count).
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    constexpr float eps = 1e-6f;
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps));
}

bool PointInPolygon(const std::vector<Vec2>& poly, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? Clamp01(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2) : 0;
    return (p - (a + ab * t)).Length();
}

bool PolyPoly(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    if (a.size() < 3 || b.size() < 3) return false;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (SegmentsCross(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    // No edges cross: one holds the other, or they are apart. Test a point
    // strictly inside each (the centroid of a vertex fan edge) via vertices.
    auto inside = [](const std::vector<Vec2>& outer, const std::vector<Vec2>& inner) {
        for (auto p : inner)
            if (PointInPolygon(outer, p)) {
                // A vertex lying exactly on an edge is touching, not overlapping.
                bool onEdge = false;
                for (size_t k = 0; k < outer.size(); ++k)
                    if (SegmentDistance(p, outer[k], outer[(k + 1) % outer.size()]) < 1e-5f) onEdge = true;
                if (!onEdge) return true;
            }
        return false;
    };
    return inside(a, b) || inside(b, a);
}

bool CirclePoly(const Shape& c, const std::vector<Vec2>& poly) {
    if (poly.size() < 3) return false;
    if (PointInPolygon(poly, c.center)) return true;
    for (size_t i = 0; i < poly.size(); ++i)
        if (SegmentDistance(c.center, poly[i], poly[(i + 1) % poly.size()]) < c.radius - 1e-5f) return true;
    return false;
}

}  // namespace

bool Overlaps(const Shape& a, const Shape& b) {
    if (a.circle && b.circle) return (a.center - b.center).Length() < a.radius + b.radius - 1e-5f;
    if (a.circle) return CirclePoly(a, b.points);
    if (b.circle) return CirclePoly(b, a.points);
    return PolyPoly(a.points, b.points);
}

bool Contains(const Shape& s, Vec2 p) {
    if (s.circle) return (p - s.center).Length() <= s.radius;
    return s.points.size() >= 3 && PointInPolygon(s.points, p);
}

bool Area::Contains(Vec2 world) const { return eng::Contains(ShapeOf(*this, gameObject().WorldMatrix()), world); }

// Contacts ----------------------------------------------------------------------

namespace {

struct Entry {
    Area* area;
    GameObject* obj;
    Vec2 pos0, pos1, scale0, scale1;
    float rot0, rot1;
    float bound;   // world radius around the object's origin
    float motion;  // how far any point of the area may move this frame
};

Affine PoseAt(const Entry& e, float t) {
    Vec2 p = e.pos0 + (e.pos1 - e.pos0) * t;
    Vec2 s = e.scale0 + (e.scale1 - e.scale0) * t;
    return Affine::Make({p.x, p.y, 0}, Lerp(e.rot0, e.rot1, t), {s.x, s.y, 1});
}

}  // namespace

void ContactSystem::Forget(uint64_t uid) {
    prev_.erase(uid);
    overlapping_.erase(std::remove_if(overlapping_.begin(), overlapping_.end(),
                                      [&](auto& p) { return p.first == uid || p.second == uid; }),
                       overlapping_.end());
}

void ContactSystem::Step(Scene& scene) {
    std::vector<Entry> live;
    for (auto& o : scene.objects()) {
        if (o->IsTemplate() || o->IsDestroyed() || !o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            auto* a = dynamic_cast<Area*>(c.get());
            if (!a) continue;
            Vec3 wp = o->position();
            Vec3 ws = o->lossyScale();
            Pose now{{wp.x, wp.y}, o->rotationZ(), {ws.x, ws.y}};
            auto it = prev_.find(a->uid());
            Pose before = it != prev_.end() ? it->second : now;
            prev_[a->uid()] = now;
            if (!a->enabled) continue;
            Entry e{a, o.get(), before.pos, now.pos, before.scale, now.scale, before.rot, now.rot, 0, 0};
            float sc = std::max({std::fabs(now.scale.x), std::fabs(now.scale.y), std::fabs(before.scale.x),
                                 std::fabs(before.scale.y)});
            e.bound = a->LocalBound() * sc;
            float dRot = std::fabs(now.rot - before.rot) * 3.14159265f / 180.f;
            float dScale = std::max(std::fabs(now.scale.x - before.scale.x), std::fabs(now.scale.y - before.scale.y));
            e.motion = (now.pos - before.pos).Length() + dRot * e.bound + dScale * a->LocalBound();
            live.push_back(e);
        }
    }

    struct Begin { float when; size_t i, j; };
    std::vector<Begin> begins;
    std::vector<std::pair<uint64_t, uint64_t>> next;
    auto wasOverlapping = [&](uint64_t a, uint64_t b) {
        auto key = std::minmax(a, b);
        return std::find(overlapping_.begin(), overlapping_.end(), std::pair<uint64_t, uint64_t>(key.first, key.second)) !=
               overlapping_.end();
    };

    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t j = i + 1; j < live.size(); ++j) {
            const Entry &A = live[i], &B = live[j];
            if (A.obj == B.obj) continue;
            // Quick reject: the two bounding circles never meet this frame.
            float reach = A.bound + B.bound + A.motion + B.motion;
            Vec2 d0 = A.pos1 - B.pos1;
            if (d0.Length() > reach + 1e-3f) continue;
            float step = std::max(0.05f, 0.25f * std::min(std::max(A.bound, 0.05f), std::max(B.bound, 0.05f)));
            int n = std::clamp(static_cast<int>(std::ceil(std::max(A.motion, B.motion) / step)), 1, 64);
            bool was = wasOverlapping(A.area->uid(), B.area->uid());
            bool nowOver = false;
            float firstHit = -1;
            for (int k = 1; k <= n; ++k) {
                float t = static_cast<float>(k) / n;
                bool over = Overlaps(ShapeOf(*A.area, PoseAt(A, t)), ShapeOf(*B.area, PoseAt(B, t)));
                if (over && firstHit < 0) firstHit = t;
                if (k == n) nowOver = over;
            }
            if (nowOver) {
                auto key = std::minmax(A.area->uid(), B.area->uid());
                next.emplace_back(key.first, key.second);
            }
            if (firstHit >= 0 && !was) begins.push_back({firstHit, i, j});
        }
    }
    overlapping_ = std::move(next);

    std::stable_sort(begins.begin(), begins.end(), [](auto& a, auto& b) { return a.when < b.when; });
    for (auto& b : begins) {
        Entry &A = live[b.i], &B = live[b.j];
        if (A.obj->IsDestroyed() || B.obj->IsDestroyed()) continue;
        auto report = [](Entry& self, Entry& other) {
            std::vector<Component*> comps;
            for (auto& c : self.obj->components()) comps.push_back(c.get());
            for (auto* c : comps)
                if (c->enabled) c->OnContactBegin(*self.area, *other.area);
        };
        report(A, B);
        report(B, A);
    }
}

Area* PickArea(Scene& scene, Vec2 world) {
    Area* best = nullptr;
    float bestZ = 0;
    uint64_t bestOrder = 0;
    for (auto& o : scene.objects()) {
        if (o->IsTemplate() || o->IsDestroyed() || !o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            auto* a = dynamic_cast<Area*>(c.get());
            if (!a || !a->enabled || !a->Contains(world)) continue;
            float z = o->position().z;
            if (!best || z < bestZ - 1e-6f || (std::fabs(z - bestZ) <= 1e-6f && o->order() > bestOrder)) {
                best = a;
                bestZ = z;
                bestOrder = o->order();
            }
        }
    }
    return best;
}

}  // namespace eng
