#include "areas.h"

#include <algorithm>
#include <array>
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

float Area::LocalExtent() const {
    if (IsCircle()) return 2 * LocalRadius();
    auto pts = LocalPoints();
    if (pts.size() < 3) return 0;
    // Minimum over edge directions of the outline's width across that edge.
    float best = 1e30f;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 e = pts[(i + 1) % pts.size()] - pts[i];
        float len = e.Length();
        if (len < 1e-9f) continue;
        Vec2 nrm{-e.y / len, e.x / len};
        float lo = 1e30f, hi = -1e30f;
        for (auto p : pts) {
            float d = p.x * nrm.x + p.y * nrm.y;
            lo = std::min(lo, d), hi = std::max(hi, d);
        }
        best = std::min(best, hi - lo);
    }
    return best;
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

// Splits a simple polygon (either winding, convex or not) into triangles.
std::vector<std::array<Vec2, 3>> Triangulate(const std::vector<Vec2>& poly) {
    std::vector<std::array<Vec2, 3>> out;
    size_t n = poly.size();
    if (n < 3) return out;
    float area = 0;
    for (size_t i = 0, j = n - 1; i < n; j = i++) area += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
    std::vector<size_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = area >= 0 ? i : n - 1 - i;  // counter-clockwise
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool cut = false;
        for (size_t k = 0; k < idx.size(); ++k) {
            Vec2 a = poly[idx[(k + idx.size() - 1) % idx.size()]], b = poly[idx[k]], c = poly[idx[(k + 1) % idx.size()]];
            if (Cross(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t m = 0; m < idx.size() && empty; ++m) {
                Vec2 p = poly[idx[m]];
                if (p == a || p == b || p == c) continue;
                if (Cross(a, b, p) > 0 && Cross(b, c, p) > 0 && Cross(c, a, p) > 0) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<long>(k));
            cut = true;
            break;
        }
        if (!cut) break;  // degenerate outline: fall back to a fan below
    }
    if (idx.size() == 3) {
        out.push_back({poly[idx[0]], poly[idx[1]], poly[idx[2]]});
    } else if (idx.size() > 3) {
        for (size_t k = 1; k + 1 < idx.size(); ++k) out.push_back({poly[idx[0]], poly[idx[k]], poly[idx[k + 1]]});
    }
    return out;
}

// Separating axes of two triangles; touching counts as apart.
bool TrianglesOverlap(const std::array<Vec2, 3>& a, const std::array<Vec2, 3>& b) {
    constexpr float eps = 1e-5f;
    auto separated = [&](const std::array<Vec2, 3>& t) {
        for (int i = 0; i < 3; ++i) {
            Vec2 e = t[(i + 1) % 3] - t[i];
            Vec2 axis{-e.y, e.x};
            float len = axis.Length();
            if (len < 1e-9f) continue;
            axis = axis * (1.f / len);
            float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
            for (auto p : a) {
                float d = p.x * axis.x + p.y * axis.y;
                amin = std::min(amin, d), amax = std::max(amax, d);
            }
            for (auto p : b) {
                float d = p.x * axis.x + p.y * axis.y;
                bmin = std::min(bmin, d), bmax = std::max(bmax, d);
            }
            if (amax <= bmin + eps || bmax <= amin + eps) return true;
        }
        return false;
    };
    return !separated(a) && !separated(b);
}

bool CircleTriangle(Vec2 c, float r, const std::array<Vec2, 3>& t) {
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
    float extent;  // smallest width of the area in world units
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
            Entry e{a, o.get(), before.pos, now.pos, before.scale, now.scale, before.rot, now.rot, 0, 0, 0};
            float sc = std::max({std::fabs(now.scale.x), std::fabs(now.scale.y), std::fabs(before.scale.x),
                                 std::fabs(before.scale.y)});
            e.bound = a->LocalBound() * sc;
            float smin = std::min({std::fabs(now.scale.x), std::fabs(now.scale.y), std::fabs(before.scale.x),
                                   std::fabs(before.scale.y)});
            e.extent = a->LocalExtent() * smin;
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
        std::pair<uint64_t, uint64_t> key{std::min(a, b), std::max(a, b)};
        return std::find(overlapping_.begin(), overlapping_.end(), key) != overlapping_.end();
    };

    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t j = i + 1; j < live.size(); ++j) {
            const Entry &A = live[i], &B = live[j];
            if (A.obj == B.obj) continue;
            // Quick reject: the two bounding circles never meet this frame.
            float reach = A.bound + B.bound + A.motion + B.motion;
            Vec2 d0 = A.pos1 - B.pos1;
            if (d0.Length() > reach + 1e-3f) continue;
            // Sample often enough that no step moves either area by more than
            // half the thinner of the two.
            float step = std::max(0.005f, 0.5f * std::min(A.extent, B.extent));
            int n = std::clamp(static_cast<int>(std::ceil((A.motion + B.motion) / step)), 1, 2048);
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
                uint64_t ua = A.area->uid(), ub = B.area->uid();
                next.emplace_back(std::min(ua, ub), std::max(ua, ub));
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
