#include "frame_diff.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace gfx {

namespace {

// A triangle as it is drawn: its three vertices, texture and blending.
struct Triangle {
    const Vertex* v;
    TexId tex;
    bool blend;

    bool operator==(const Triangle& o) const {
        // Bytes, not values: a -0 against a 0 at worst draws a triangle again.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        return tex == o.tex && blend == o.blend && std::memcmp(v, o.v, 3 * sizeof(Vertex)) == 0;
    }
    uint64_t Key() const {
        uint64_t h = 1469598103934665603ull ^ (static_cast<uint64_t>(tex) << 1 | (blend ? 1 : 0));
        const auto* b = reinterpret_cast<const unsigned char*>(v);
        for (size_t i = 0; i < 3 * sizeof(Vertex); ++i) h = (h ^ b[i]) * 1099511628211ull;
        return h;
    }
};

std::vector<Triangle> Triangles(const DrawList& l) {
    std::vector<Triangle> t;
    t.reserve(l.verts.size() / 3);
    for (const Batch& b : l.batches)
        for (int i = b.first; i + 2 < b.first + b.count; i += 3)
            t.push_back({&l.verts[static_cast<size_t>(i)], b.tex, b.blend});
    return t;
}

void Grow(Clip& d, const Vertex* v) {
    for (int k = 0; k < 3; ++k) {
        d.x0 = std::min(d.x0, v[k].x), d.y0 = std::min(d.y0, v[k].y);
        d.x1 = std::max(d.x1, v[k].x), d.y1 = std::max(d.y1, v[k].y);
    }
}

// For lists of different make-up (something appeared, went or changed its
// texture): the triangles found in both, matched by content, must come in
// the same order in both, or the frame is drawn whole (false). Then every
// pixel outside the triangles found in only one of them is covered by the
// same triangles in the same order, so it stays as it is; those go into `d`.
bool MatchedDamage(const DrawList& prev, const DrawList& now, Clip& d, bool& any) {
    std::vector<Triangle> a = Triangles(prev), b = Triangles(now);
    std::unordered_map<uint64_t, int> inA, inB;
    std::vector<uint64_t> ka(a.size()), kb(b.size());
    for (size_t i = 0; i < a.size(); ++i) ++inA[ka[i] = a[i].Key()];
    for (size_t i = 0; i < b.size(); ++i) ++inB[kb[i] = b[i].Key()];
    // The first min(count in prev, count in now) triangles of a key are the
    // ones both frames draw.
    auto common = [&](const std::vector<Triangle>& t, const std::vector<uint64_t>& k,
                      const std::unordered_map<uint64_t, int>& other) {
        std::unordered_map<uint64_t, int> used;
        std::vector<const Triangle*> kept;
        for (size_t i = 0; i < t.size(); ++i) {
            auto o = other.find(k[i]);
            int& u = used[k[i]];
            if (o != other.end() && u < o->second) {
                ++u;
                kept.push_back(&t[i]);
            } else {
                any = true;
                Grow(d, t[i].v);
            }
        }
        return kept;
    };
    std::vector<const Triangle*> ca = common(a, ka, inB), cb = common(b, kb, inA);
    if (ca.size() != cb.size()) return false;
    for (size_t i = 0; i < ca.size(); ++i)
        if (!(*ca[i] == *cb[i])) return false;  // drawn in another order (or two contents share a key)
    return true;
}

}  // namespace

bool FrameDiff::Damage(const DrawList& now, Clip& d) const {
    const auto &verts = now.verts, &prevVerts = prev_.verts;
    if (!have_ || prev_.width != now.width || prev_.height != now.height || !(prev_.clear == now.clear)) return false;
    bool same = prev_.batches.size() == now.batches.size() && prevVerts.size() == verts.size();
    for (size_t i = 0; same && i < now.batches.size(); ++i) {
        const Batch &a = now.batches[i], &b = prev_.batches[i];
        same = a.tex == b.tex && a.blend == b.blend && a.first == b.first && a.count == b.count;
    }
    bool any = false;
    d = {1e9f, 1e9f, -1e9f, -1e9f};
    if (same) {
        for (size_t t = 0; t + 2 < verts.size(); t += 3) {
            // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
            if (std::memcmp(&verts[t], &prevVerts[t], 3 * sizeof(Vertex)) == 0) continue;
            any = true;
            Grow(d, &verts[t]);
            Grow(d, &prevVerts[t]);
        }
    } else if (!MatchedDamage(prev_, now, d, any)) {
        return false;
    }
    if (!any) {
        d = {0, 0, 0, 0};
        return true;
    }
    const int width = now.width, height = now.height;
    // Whole pixels, a little wider for filtering; a large change is drawn whole.
    d.x0 = std::max(0.f, std::floor(d.x0) - 2), d.y0 = std::max(0.f, std::floor(d.y0) - 2);
    d.x1 = std::min(static_cast<float>(width), std::ceil(d.x1) + 2);
    d.y1 = std::min(static_cast<float>(height), std::ceil(d.y1) + 2);
    if (d.x1 <= d.x0 || d.y1 <= d.y0) {
        d = {0, 0, 0, 0};
        return true;
    }
    return (d.x1 - d.x0) * (d.y1 - d.y0) < 0.6f * static_cast<float>(width) * height;
}

void FrameDiff::Keep(const DrawList& drawn) {
    prev_.verts = drawn.verts;
    prev_.batches = drawn.batches;
    prev_.clear = drawn.clear;
    prev_.width = drawn.width, prev_.height = drawn.height;
    have_ = true;
}

}  // namespace gfx
