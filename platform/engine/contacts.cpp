// The contact system: which trigger areas touch, sampled along each frame's
// motion, and the enter / stay / exit calls that follow.
#include "areas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "area_geometry.h"
#include "engine.h"

namespace eng {

using geometry::AxesOf;
using geometry::CircleTriangle;
using geometry::Triangle;
using geometry::TriangleAxes;
using geometry::TrianglesOverlap;
using geometry::Triangulate;

namespace {

struct Entry {
    Area* area;
    GameObject* obj;
    const Area::Outline* outline;
    Vec2 pos0, pos1, scale0, scale1;
    float rot0, rot1;
    float bound;   // world radius around the object's origin
    float extent;  // smallest width of the area in world units
    float motion;  // how far any point of the area may move this frame
    bool settled;  // at rest this frame and the one before, in play and unchanged since
    bool listens;  // a component of its object handles contacts
    // Only moved along a line this frame (no turn, no change of scale).
    bool Slides() const {
        return rot0 == rot1 && scale0 == scale1 && std::isfinite(rot0) && std::isfinite(scale0.x) &&
               std::isfinite(scale0.y) && std::isfinite(pos0.x) && std::isfinite(pos0.y) && std::isfinite(pos1.x) &&
               std::isfinite(pos1.y);
    }
    // Kept still this frame: every pose of the frame is the same.
    bool Still() const { return Slides() && pos0 == pos1; }
    // The turn of every pose of a frame without turning, made once.
    mutable Affine::Turn turn;
    mutable bool haveTurn = false;
};

Affine PoseAt(const Entry& e, float t) {
    Vec2 p = e.pos0 + (e.pos1 - e.pos0) * t;
    Vec2 s = e.scale0 + (e.scale1 - e.scale0) * t;
    if (e.rot0 == e.rot1 && std::isfinite(e.rot0)) {
        // Lerp(r, r, t) is the same number for every t of the frame.
        if (!e.haveTurn) e.turn = Affine::Turn::Of(Lerp(e.rot0, e.rot1, t)), e.haveTurn = true;
        return Affine::Make({p.x, p.y, 0}, e.turn, {s.x, s.y, 1});
    }
    return Affine::Make({p.x, p.y, 0}, Lerp(e.rot0, e.rot1, t), {s.x, s.y, 1});
}

// An area's shape at one pose: a circle, or the triangles of its outline
// (the outline's own triangles carried over by the transform).
struct Bounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Clearly apart: by more than any rounding of the exact tests.
    bool Apart(const Bounds& o) const {
        float tol = 1e-4f + 1e-6f * (std::fabs(x0) + std::fabs(x1) + std::fabs(y0) + std::fabs(y1));
        return x1 + tol < o.x0 || o.x1 + tol < x0 || y1 + tol < o.y0 || o.y1 + tol < y0;
    }
};

Bounds BoundsOf(const Triangle& t) {
    return {std::min({t[0].x, t[1].x, t[2].x}), std::min({t[0].y, t[1].y, t[2].y}), std::max({t[0].x, t[1].x, t[2].x}),
            std::max({t[0].y, t[1].y, t[2].y})};
}

struct Placed {
    bool circle = false;
    Vec2 center;
    float radius = 0;
    std::vector<Vec2> points;
    std::vector<Triangle> triangles;
    std::vector<Bounds> triangleBounds;
    Bounds bounds;
    // Each triangle's axes, made when first needed.
    mutable std::vector<TriangleAxes> axes;
    mutable std::vector<char> haveAxes;
    const TriangleAxes& AxesAt(size_t k) const {
        if (!haveAxes[k]) axes[k] = AxesOf(triangles[k]), haveAxes[k] = 1;
        return axes[k];
    }
};

void Place(const Entry& e, const Affine& m, Placed& out) {
    const Area::Outline& o = *e.outline;
    out.triangles.clear();
    out.triangleBounds.clear();
    if (e.area->IsCircle()) {
        out.circle = true;
        out.center = m.Apply(o.points[0]);
        float sx = std::sqrt(m.a * m.a + m.c * m.c), sy = std::sqrt(m.b * m.b + m.d * m.d);
        out.radius = o.points[1].x * std::max(sx, sy);
        out.bounds = {out.center.x - out.radius, out.center.y - out.radius, out.center.x + out.radius,
                      out.center.y + out.radius};
        return;
    }
    out.circle = false;
    out.points.clear();
    for (auto p : o.points) out.points.push_back(m.Apply(p));
    float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-4f || o.points.size() > 0xffff) {
        // Squashed nearly flat: its corners may meet, so cut the placed outline itself.
        out.triangles = Triangulate(out.points);
    } else {
        for (auto& t : det > 0 ? o.triangles : o.mirrored)
            out.triangles.push_back({out.points[t[0]], out.points[t[1]], out.points[t[2]]});
    }
    out.axes.resize(out.triangles.size());
    out.haveAxes.assign(out.triangles.size(), 0);
    out.bounds = {1e30f, 1e30f, -1e30f, -1e30f};
    for (auto& t : out.triangles) {
        Bounds b = BoundsOf(t);
        out.triangleBounds.push_back(b);
        out.bounds = {std::min(out.bounds.x0, b.x0), std::min(out.bounds.y0, b.y0), std::max(out.bounds.x1, b.x1),
                      std::max(out.bounds.y1, b.y1)};
    }
}

// A box around the area at a pose, without placing its outline: the
// placed box of its local box (or the circle's own).
Bounds RoughBounds(const Entry& e, const Affine& m) {
    const Area::Outline& o = *e.outline;
    if (e.area->IsCircle()) {
        Vec2 c = m.Apply(o.points[0]);
        float sx = std::sqrt(m.a * m.a + m.c * m.c), sy = std::sqrt(m.b * m.b + m.d * m.d);
        float r = o.points[1].x * std::max(sx, sy) * 1.0001f;
        return {c.x - r, c.y - r, c.x + r, c.y + r};
    }
    Vec2 corners[4] = {m.Apply(o.lo), m.Apply(Vec2{o.hi.x, o.lo.y}), m.Apply(o.hi), m.Apply(Vec2{o.lo.x, o.hi.y})};
    Bounds b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (auto p : corners) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
}

// Boxes so far apart that no shape inside one meets a shape inside the other
// in any exact test, rounding included.
bool FarApart(const Bounds& a, const Bounds& b) {
    float big = std::max({std::fabs(a.x0), std::fabs(a.x1), std::fabs(a.y0), std::fabs(a.y1), std::fabs(b.x0),
                          std::fabs(b.x1), std::fabs(b.y0), std::fabs(b.y1)});
    float margin = 1e-2f + 1e-4f * big;
    return a.x1 + margin < b.x0 || b.x1 + margin < a.x0 || a.y1 + margin < b.y0 || b.y1 + margin < a.y0;
}

// The exact tests, on triangles whose bounds may meet.
bool Overlaps(const Placed& a, const Placed& b) {
    if (a.circle && b.circle) return (a.center - b.center).Length() < a.radius + b.radius - 1e-5f;
    if (a.bounds.Apart(b.bounds)) return false;
    if (a.circle || b.circle) {
        const Placed& c = a.circle ? a : b;
        const Placed& poly = a.circle ? b : a;
        for (size_t k = 0; k < poly.triangles.size(); ++k)
            if (!poly.triangleBounds[k].Apart(c.bounds) && CircleTriangle(c.center, c.radius, poly.triangles[k]))
                return true;
        return false;
    }
    for (size_t x = 0; x < a.triangles.size(); ++x) {
        if (a.triangleBounds[x].Apart(b.bounds)) continue;
        for (size_t y = 0; y < b.triangles.size(); ++y)
            if (!a.triangleBounds[x].Apart(b.triangleBounds[y]) &&
                TrianglesOverlap(a.triangles[x], a.AxesAt(x), b.triangles[y], b.AxesAt(y)))
                return true;
    }
    return false;
}

// The squared distance from p to the segment ab.
float SquaredSegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? Clamp01((ap.x * ab.x + ap.y * ab.y) / len2) : 0;
    Vec2 d = ap - ab * t;
    return d.x * d.x + d.y * d.y;
}

// How far apart two placed shapes that the exact tests found apart surely
// are: the least distance between their outlines, or 0 when one may hold
// the other or their edges cross. (Rounding is far below the margin the
// sampling keeps.)
float GapBetween(const Placed& a, const Placed& b) {
    if (a.circle && b.circle) return std::max(0.f, (a.center - b.center).Length() - a.radius - b.radius);
    if (a.circle || b.circle) {
        const Placed& c = a.circle ? a : b;
        const Placed& poly = a.circle ? b : a;
        const std::vector<Vec2>& p = poly.points;
        if (p.size() < 3 || geometry::PointInPolygon(p, c.center)) return 0;
        float d2 = 1e30f;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            d2 = std::min(d2, SquaredSegmentDistance(c.center, p[j], p[i]));
        return std::max(0.f, std::sqrt(d2) - c.radius);
    }
    const std::vector<Vec2>&pa = a.points, &pb = b.points;
    if (pa.size() < 3 || pb.size() < 3) return 0;
    if (geometry::PointInPolygon(pb, pa[0]) || geometry::PointInPolygon(pa, pb[0])) return 0;
    float d2 = 1e30f;
    for (size_t i = 0, j = pa.size() - 1; i < pa.size(); j = i++) {
        const Vec2 a0 = pa[j], a1 = pa[i];
        for (size_t k = 0, m = pb.size() - 1; k < pb.size(); m = k++) {
            const Vec2 b0 = pb[m], b1 = pb[k];
            // Edges that cross: no gap at all.
            float c0 = geometry::Cross(a0, a1, b0), c1 = geometry::Cross(a0, a1, b1);
            float c2 = geometry::Cross(b0, b1, a0), c3 = geometry::Cross(b0, b1, a1);
            if (((c0 <= 0 && c1 >= 0) || (c0 >= 0 && c1 <= 0)) && ((c2 <= 0 && c3 >= 0) || (c2 >= 0 && c3 <= 0)))
                return 0;
            d2 = std::min({d2, SquaredSegmentDistance(a0, b0, b1), SquaredSegmentDistance(a1, b0, b1),
                           SquaredSegmentDistance(b0, a0, a1), SquaredSegmentDistance(b1, a0, a1)});
        }
    }
    return std::sqrt(d2);
}

// Pairs of entries whose bounding circles, grown by their motion, may meet,
// leaving out pairs of two settled entries (they keep what they had). Many
// moving ones are swept along x among themselves, each looked up among the
// settled ones sorted along x. Every pair the exact test would keep is among
// them; which others come along changes no result.
struct Span {
    float lo, hi;
    uint32_t i;
};

void CandidatePairs(const std::vector<Entry>& live, std::vector<Span>& moving, std::vector<Span>& settled,
                    std::vector<Span>& listening, std::vector<std::pair<uint32_t, uint32_t>>& out) {
    out.clear();
    moving.clear();
    settled.clear();
    // Few listening entries (a collector, a pointer): each set beside every
    // other entry, which needs no spans at all.
    listening.clear();
    bool allFinite = true;
    for (uint32_t i = 0; i < live.size(); ++i) {
        const Entry& e = live[i];
        allFinite =
            allFinite && std::isfinite(e.bound + e.motion) && std::isfinite(e.pos1.x) && std::isfinite(e.pos1.y);
        if (e.listens) listening.push_back({0, 0, i});
    }
    if (allFinite && listening.size() * live.size() <= 4096) {
        float far = 0;
        for (const Entry& e : live)
            far = std::max({far, std::fabs(e.pos1.x) + e.bound + e.motion, std::fabs(e.pos1.y) + e.bound + e.motion});
        const float slack = 1e-2f + 1e-4f * far;
        for (const Span& l : listening) {
            const Entry& a = live[l.i];
            for (uint32_t j = 0; j < live.size(); ++j) {
                const Entry& b = live[j];
                // Two listening entries are paired once; two settled ones keep what they had.
                if (j == l.i || (b.listens && j < l.i) || (a.settled && b.settled)) continue;
                float reach = a.bound + a.motion + b.bound + b.motion + slack;
                if (std::fabs(a.pos1.x - b.pos1.x) <= reach && std::fabs(a.pos1.y - b.pos1.y) <= reach)
                    out.emplace_back(std::min(l.i, j), std::max(l.i, j));
            }
        }
        return;
    }
    std::vector<uint32_t> wild;  // positions that are not numbers: paired with everything
    float far = 0, widest = 0;
    for (uint32_t i = 0; i < live.size(); ++i) {
        const Entry& e = live[i];
        float r = e.bound + e.motion;
        float lo = e.pos1.x - r, hi = e.pos1.x + r;
        if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(e.pos1.y)) {
            wild.push_back(i);
            continue;
        }
        far = std::max({far, std::fabs(lo), std::fabs(hi), std::fabs(e.pos1.y) + r});
        (e.settled ? settled : moving).push_back({lo, hi, i});
        if (e.settled) widest = std::max(widest, hi - lo);
    }
    // Slack well above the rounding of the exact test's distance.
    const float slack = 1e-2f + 1e-4f * far;
    auto near = [&](const Span& sa, const Span& sb) {
        const Entry &a = live[sa.i], &b = live[sb.i];
        float reach = a.bound + a.motion + b.bound + b.motion + slack;
        return std::fabs(a.pos1.x - b.pos1.x) <= reach && std::fabs(a.pos1.y - b.pos1.y) <= reach;
    };
    auto add = [&](uint32_t a, uint32_t b) { out.emplace_back(std::min(a, b), std::max(a, b)); };
    // Pairs of two objects that do not listen are not tracked.
    auto heard = [&](const Span& sa, const Span& sb) { return live[sa.i].listens || live[sb.i].listens; };
    if (moving.size() <= 16) {
        // A few moving ones: each set beside every other entry, unsorted (one
        // wide settled area would make the sweep below visit most of them anyway).
        listening.clear();
        for (const Span& other : settled)
            if (live[other.i].listens) listening.push_back(other);
        for (size_t k = 0; k < moving.size(); ++k) {
            for (size_t m = k + 1; m < moving.size(); ++m)
                if (heard(moving[k], moving[m]) && near(moving[k], moving[m])) add(moving[k].i, moving[m].i);
            for (const Span& other : live[moving[k].i].listens ? settled : listening)
                if (near(moving[k], other)) add(moving[k].i, other.i);
        }
    } else {
        auto byLo = [](const Span& a, const Span& b) { return a.lo < b.lo || (a.lo == b.lo && a.i < b.i); };
        std::sort(moving.begin(), moving.end(), byLo);
        std::sort(settled.begin(), settled.end(), byLo);
        for (size_t k = 0; k < moving.size(); ++k) {
            for (size_t m = k + 1; m < moving.size() && moving[m].lo <= moving[k].hi + slack; ++m)
                if (heard(moving[k], moving[m]) && near(moving[k], moving[m])) add(moving[k].i, moving[m].i);
            // Settled spans that start late enough to reach this one.
            Span from{moving[k].lo - widest - slack, 0, 0};
            for (auto it = std::lower_bound(settled.begin(), settled.end(), from, byLo);
                 it != settled.end() && it->lo <= moving[k].hi + slack; ++it)
                if (heard(moving[k], *it) && near(moving[k], *it)) add(moving[k].i, it->i);
        }
    }
    for (size_t k = 0; k < wild.size(); ++k)
        for (uint32_t j = 0; j < live.size(); ++j)
            if (j != wild[k] && (!std::count(wild.begin(), wild.begin() + static_cast<long>(k), j))) add(wild[k], j);
}

}  // namespace

namespace {

// An area's place in the world at one moment.
struct Pose {
    Vec2 pos;
    float rot;
    Vec2 scale;
};

// Whether o is active in the hierarchy, and if so its pose: one walk up for
// its world turn and scale, summed and multiplied child first as rotationZ()
// and lossyScale() do, and its position as position() gives it (from the
// parent's matrix, which `parentMatrix` gives).
template <class ParentMatrix>
bool PoseOf(const GameObject& o, Pose& out, ParentMatrix&& parentMatrix) {
    bool active = o.activeSelf();
    float rot = o.localRotation;
    Vec2 ws{o.localScale.x, o.localScale.y};
    for (const GameObject* p = o.parent(); p && active; p = p->parent()) {
        active = p->activeSelf();
        rot += p->localRotation;
        ws = {ws.x * p->localScale.x, ws.y * p->localScale.y};
    }
    if (!active) return false;
    Vec3 wp = o.localPosition;
    if (const GameObject* p = o.parent()) wp = parentMatrix(p).Apply(o.localPosition);
    out = {{wp.x, wp.y}, rot, ws};
    return true;
}

// The entry of an area that lies as it lay (and unchanged), on an object
// that does not listen: it can only be in a pair with a listening area that
// moves, so it is made whole only in a step that has one.
struct Quiet {
    size_t before;  // how many entries of the step come before it
    Area* area;
    GameObject* obj;
    const Area::Outline* outline;
    Pose was, now;
};

Entry MakeEntry(Area* a, GameObject* o, const Area::Outline& outline, const Pose& before, const Pose& now, bool settled,
                bool listens) {
    Entry e{};
    e.area = a, e.obj = o, e.outline = &outline;
    e.pos0 = before.pos, e.pos1 = now.pos, e.scale0 = before.scale, e.scale1 = now.scale;
    e.rot0 = before.rot, e.rot1 = now.rot;
    e.settled = settled, e.listens = listens;
    float sc = std::max(
        {std::fabs(now.scale.x), std::fabs(now.scale.y), std::fabs(before.scale.x), std::fabs(before.scale.y)});
    e.bound = outline.bound * sc;
    float smin = std::min(
        {std::fabs(now.scale.x), std::fabs(now.scale.y), std::fabs(before.scale.x), std::fabs(before.scale.y)});
    e.extent = outline.extent * smin;
    float dRot = std::fabs(now.rot - before.rot) * 3.14159265f / 180.f;
    float dScale = std::max(std::fabs(now.scale.x - before.scale.x), std::fabs(now.scale.y - before.scale.y));
    e.motion = (now.pos - before.pos).Length() + dRot * e.bound + dScale * outline.bound;
    return e;
}

}  // namespace

// What one step works in, kept between steps for its storage.
struct ContactSystem::Work {
    std::vector<Quiet> quiet;
    std::vector<Entry> merged;
    std::vector<Area*> areas;  // the scene's, in its order, as of this version of its areas
    uint64_t areasVersion = 0;
    std::vector<Entry> live;
    std::vector<Span> moving, settled, listening;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    std::vector<Placed> atEnd;  // each area's shape at the end of the frame, made when first needed
    std::vector<char> placedAtEnd;
    std::vector<Pair> next;
    std::vector<Bounds> swept;  // each entry's box over its slide, made when first needed
    std::vector<char> haveSwept;
    Placed a, b;
};

namespace {
uint64_t g_contactSystems = 0;
}

ContactSystem::ContactSystem() : id_(++g_contactSystems), work_(std::make_unique<Work>()) {}
ContactSystem::~ContactSystem() = default;

void ContactSystem::Clear() {
    overlapping_.clear();
    id_ = ++g_contactSystems;  // what the areas remember counts as nothing now
}

void ContactSystem::Forget(uint64_t uid) {
    overlapping_.erase(std::remove_if(overlapping_.begin(), overlapping_.end(),
                                      [&](const Pair& p) { return p.ua == uid || p.ub == uid; }),
                       overlapping_.end());
}

bool ContactSystem::HeardByName(const GameObject& o) const {
    auto named = [&](const std::string& tag) {
        return MayBeHeard(tag) && std::find(heardTags_.begin(), heardTags_.end(), tag) != heardTags_.end();
    };
    const GameObject* p = o.parent();
    return named(o.tag) || (p && named(p->tag));
}

void ContactSystem::Hears(const Component& listener) {
    if (hearsAll_) return;
    std::vector<std::string> tags = listener.ContactTags();
    bool more = false;
    if (tags.empty() || std::find(tags.begin(), tags.end(), std::string()) != tags.end()) {
        hearsAll_ = more = true;
        heardTags_.clear();
    } else {
        for (std::string& t : tags)
            if (std::find(heardTags_.begin(), heardTags_.end(), t) == heardTags_.end()) {
                heardLengths_ |= uint64_t{1} << std::min<size_t>(t.size(), 63);  // the last bit: 63 or more
                heardTags_.push_back(std::move(t)), more = true;
            }
    }
    if (!more || steps_ == 0) return;
    // The areas heard from now on were out of play: they are taken as having
    // lain where they lie now at the end of the last step, as the areas in
    // play then did (a contact of theirs already under way begins for nobody).
    std::vector<Area*> areas;
    listener.gameObject().scene().AllComponents(areas);
    for (Area* a : areas) {
        const GameObject& o = a->gameObject();
        Area::ContactMemo& m = a->contact_;
        if (o.IsDestroyed() || !a->enabled || (m.system == id_ && m.inPlay == steps_) || !Heard(o)) continue;
        Pose now{};
        if (!PoseOf(o, now, [](const GameObject* p) { return p->WorldMatrix(); })) continue;
        m.system = id_;
        m.pos = m.endPos = now.pos, m.rot = m.endRot = now.rot, m.scale = m.endScale = now.scale;
        m.inPlay = m.stillAt = steps_;
        m.settledAt = 0;
        m.outline = a->LocalOutline().version;
    }
}

void ContactSystem::Step(Scene& scene) {
    ++steps_;
    Work& w = *work_;
    std::vector<Entry>& live = w.live;
    live.clear();
    if (const uint64_t v = scene.VersionOf<Area>(); w.areasVersion != v || w.areas.empty()) {
        scene.AllComponents(w.areas);
        w.areasVersion = v;
    }
    // The matrices of the last few parents met (most areas sit on children of a few objects).
    struct ParentSeen {
        const GameObject* parent = nullptr;
        Affine matrix;
    };
    std::array<ParentSeen, 4> parents{};
    size_t nextParent = 0;
    auto parentMatrix = [&](const GameObject* p) -> const Affine& {
        for (auto& seen : parents)
            if (seen.parent == p) return seen.matrix;
        ParentSeen& slot = parents[nextParent++ % parents.size()];
        slot = {p, p->WorldMatrix()};
        return slot.matrix;
    };
    const GameObject* posedFor = nullptr;
    bool active = false, listens = false, listenerMoves = false;
    Pose now{};
    w.quiet.clear();
    for (Area* a : w.areas) {
        GameObject* o = &a->gameObject();
        // A disabled area is out of play whatever its object does (and what
        // it remembers counts only once it is in play again).
        if (o->IsDestroyed() || !a->enabled) continue;
        if (posedFor != o) {
            posedFor = o;
            active = o->activeSelf() && Heard(*o) && PoseOf(*o, now, parentMatrix);
            if (!active) continue;
            listens = o->listensForContacts();
        }
        if (!active) continue;
        Area::ContactMemo& last = a->contact_;
        if (last.system != id_) {
            last.system = id_;
            last.inPlay = last.stillAt = last.outline = last.settledAt = 0;
            last.pos = now.pos, last.rot = now.rot, last.scale = now.scale;
        }
        // An area that was not in play last frame is placed where it is
        // now: whatever moved it meanwhile was not a motion.
        const bool wasInPlay = last.inPlay != 0 && last.inPlay + 1 == steps_;
        const Pose before = wasInPlay ? Pose{last.pos, last.rot, last.scale} : now;
        const bool still = before.pos == now.pos && before.rot == now.rot && before.scale == now.scale;
        last.pos = now.pos, last.rot = now.rot, last.scale = now.scale;
        const Area::Outline& outline = a->LocalOutline();
        const bool settled = still && wasInPlay && last.stillAt + 1 == steps_ && last.outline == outline.version;
        last.inPlay = steps_;
        last.stillAt = still ? steps_ : 0;
        last.settledAt = settled ? steps_ : 0;
        last.outline = outline.version;
        // What PoseAt(e, 1) makes of this frame's motion.
        last.endPos = before.pos + (now.pos - before.pos) * 1.f;
        last.endRot = Lerp(before.rot, now.rot, 1.f);
        last.endScale = before.scale + (now.scale - before.scale) * 1.f;
        if (settled && !listens) {
            w.quiet.push_back({live.size(), a, o, &outline, before, now});
            continue;
        }
        listenerMoves = listenerMoves || (listens && !settled);
        live.push_back(MakeEntry(a, o, outline, before, now, settled, listens));
    }
    if (listenerMoves && !w.quiet.empty()) {
        // Every entry in the order of the scene, the quiet ones made whole.
        std::vector<Entry>& all = w.merged;
        all.clear();
        size_t from = 0;
        for (const Quiet& q : w.quiet) {
            for (; from < q.before; ++from) all.push_back(live[from]);
            all.push_back(MakeEntry(q.area, q.obj, *q.outline, q.was, q.now, true, false));
        }
        for (; from < live.size(); ++from) all.push_back(live[from]);
        live.swap(all);
    }

    struct Begin {
        float when;
        uint32_t i, j;
    };
    std::vector<Begin> begins;
    std::vector<Pair>& next = w.next;
    next.clear();
    auto pairOf = [](Area* a, Area* b) {
        return a->uid() < b->uid() ? Pair{a->uid(), b->uid(), a, b} : Pair{b->uid(), a->uid(), b, a};
    };
    auto wasOverlapping = [&](const Pair& key) {
        return std::binary_search(overlapping_.begin(), overlapping_.end(), key);
    };

    CandidatePairs(live, w.moving, w.settled, w.listening, w.pairs);
    if (w.atEnd.size() < live.size()) w.atEnd.resize(live.size());
    w.placedAtEnd.assign(live.size(), 0);
    auto endShape = [&](uint32_t i) -> const Placed& {
        if (!w.placedAtEnd[i]) Place(live[i], PoseAt(live[i], 1.f), w.atEnd[i]), w.placedAtEnd[i] = 1;
        return w.atEnd[i];
    };
    Placed &sa = w.a, &sb = w.b;
    w.haveSwept.assign(live.size(), 0);
    if (w.swept.size() < live.size()) w.swept.resize(live.size());
    // The box that holds every pose of a sliding entry this frame.
    auto sweptBox = [&](uint32_t i) -> const Bounds& {
        if (!w.haveSwept[i]) {
            Bounds a = RoughBounds(live[i], PoseAt(live[i], 0.f)), b = RoughBounds(live[i], PoseAt(live[i], 1.f));
            w.swept[i] = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
            w.haveSwept[i] = 1;
        }
        return w.swept[i];
    };

    // Two areas that both lie exactly where they lay when their pair was
    // last tested overlap as they did then.
    for (const Pair& key : overlapping_) {
        const Area::ContactMemo &a = key.a->contact_, &b = key.b->contact_;
        if (a.system == id_ && b.system == id_ && a.settledAt == steps_ && b.settledAt == steps_) next.push_back(key);
    }

    for (const auto& pair : w.pairs) {
        const uint32_t i = pair.first, j = pair.second;
        const Entry &A = live[i], &B = live[j];
        // Nobody hears when a contact between two objects that do not listen
        // begins, nor can anybody later: it is not tracked (see StartsListening).
        if (A.obj == B.obj || (A.settled && B.settled) || (!A.listens && !B.listens)) continue;
        // Quick reject: the two bounding circles never meet this frame.
        float reach = A.bound + B.bound + A.motion + B.motion;
        Vec2 d0 = A.pos1 - B.pos1;
        if (d0.Length() > reach + 1e-3f) continue;
        bool nowOver = false;
        float firstHit = -1;
        // Two sliding areas whose boxes over the whole frame lie well apart
        // meet at no sample.
        if (A.Slides() && B.Slides() && FarApart(sweptBox(i), sweptBox(j))) continue;
        const Pair key = pairOf(A.area, B.area);
        bool was = wasOverlapping(key);
        // Sample often enough that no step moves either area by more than
        // half the thinner of the two.
        float step = std::max(0.005f, 0.5f * std::min(A.extent, B.extent));
        int n = std::clamp(static_cast<int>(std::ceil((A.motion + B.motion) / step)), 1, 2048);
        float apart = (A.bound + B.bound) * 1.0001f + 1e-4f;
        const bool stillA = A.Still(), stillB = B.Still();
        // `gap`: how far apart the two shapes surely are at a sample found apart.
        float gap = 0;
        auto overAt = [&](int k) {
            gap = 0;
            float t = static_cast<float>(k) / n;
            if (k == n) return Overlaps(endShape(i), endShape(j));
            // Bounding circles apart at this sample: the shapes are too.
            Vec2 pa = A.pos0 + (A.pos1 - A.pos0) * t, pb = B.pos0 + (B.pos1 - B.pos0) * t;
            if (float d = (pa - pb).Length(); d > apart) {
                gap = d - apart;
                return false;
            }
            // An area that keeps still has one pose the whole frame: its
            // shape at the end.
            Affine ma, mb;
            Bounds ra, rb;
            if (stillA) {
                ra = endShape(i).bounds;
            } else {
                ma = PoseAt(A, t);
                ra = RoughBounds(A, ma);
            }
            if (stillB) {
                rb = endShape(j).bounds;
            } else {
                mb = PoseAt(B, t);
                rb = RoughBounds(B, mb);
            }
            if (ra.Apart(rb)) {
                gap = std::max({rb.x0 - ra.x1, ra.x0 - rb.x1, rb.y0 - ra.y1, ra.y0 - rb.y1});
                return false;
            }
            if (!stillA) Place(A, ma, sa);
            if (!stillB) Place(B, mb, sb);
            const Placed &shapeA = stillA ? endShape(i) : sa, &shapeB = stillB ? endShape(j) : sb;
            if (Overlaps(shapeA, shapeB)) return true;
            gap = GapBetween(shapeA, shapeB);
            return false;
        };
        if (was) {
            nowOver = overAt(n);  // a contact already under way: only where it ends matters
        } else {
            // No point of either area moves by more than `perSample` from one
            // sample to the next: samples closer than the gap found are apart too.
            const float perSample = (A.motion + B.motion) / static_cast<float>(n) * 1.001f;
            const float margin =
                1e-3f + 1e-4f * std::max({std::fabs(A.pos0.x), std::fabs(A.pos0.y), std::fabs(A.pos1.x),
                                          std::fabs(A.pos1.y), std::fabs(B.pos0.x), std::fabs(B.pos0.y),
                                          std::fabs(B.pos1.x), std::fabs(B.pos1.y), A.bound, B.bound});
            for (int k = 1; k <= n; ++k) {
                if (overAt(k)) {
                    firstHit = static_cast<float>(k) / n;
                    nowOver = k == n || overAt(n);
                    break;
                }
                if (gap > margin && perSample > 0 && std::isfinite(gap) && std::isfinite(perSample)) {
                    float skip = std::floor((gap - margin) / perSample);
                    if (skip >= 1) k += static_cast<int>(std::min(skip, static_cast<float>(n - 1 - k)));
                }
            }
        }
        if (nowOver) next.push_back(key);
        if (firstHit >= 0 && !was) begins.push_back({firstHit, i, j});
    }
    std::sort(next.begin(), next.end());
    overlapping_.swap(next);

    // In the order they began, pairs that began together in the order of the scene.
    std::sort(begins.begin(), begins.end(), [](auto& a, auto& b) {
        return a.when < b.when || (a.when == b.when && (a.i < b.i || (a.i == b.i && a.j < b.j)));
    });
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

void ContactSystem::StartsListening(GameObject& o) {
    // The areas in play in the last step, placed as that step's end placed them.
    auto inPlay = [&](const Area* a) {
        return a->contact_.system == id_ && a->contact_.inPlay == steps_ && steps_ > 0 &&
               !a->gameObject().IsDestroyed();
    };
    bool any = false;
    for (auto& c : o.components())
        if (auto* a = c->As<Area>()) any = any || inPlay(a);
    if (!any) return;
    std::vector<Area*> areas;
    o.scene().AllComponents(areas);
    auto place = [](Area* a, Placed& out) {
        const Area::ContactMemo& m = a->contact_;
        Entry e{a,
                &a->gameObject(),
                &a->outline_,
                m.endPos,
                m.endPos,
                m.endScale,
                m.endScale,
                m.endRot,
                m.endRot,
                0,
                0,
                0,
                false,
                false,
                {},
                false};
        Place(e, Affine::Make({m.endPos.x, m.endPos.y, 0}, m.endRot, {m.endScale.x, m.endScale.y, 1}), out);
    };
    Placed mine, other;
    bool changed = false;
    for (Area* a : areas) {
        if (&a->gameObject() != &o || !inPlay(a)) continue;
        place(a, mine);
        for (Area* b : areas) {
            if (&b->gameObject() == &o || !inPlay(b) || b->gameObject().listensForContacts()) continue;
            place(b, other);
            if (!Overlaps(mine, other)) continue;
            Pair key = a->uid() < b->uid() ? Pair{a->uid(), b->uid(), a, b} : Pair{b->uid(), a->uid(), b, a};
            if (!std::binary_search(overlapping_.begin(), overlapping_.end(), key)) overlapping_.push_back(key);
            changed = true;
        }
    }
    if (changed) std::sort(overlapping_.begin(), overlapping_.end());
}

}  // namespace eng
