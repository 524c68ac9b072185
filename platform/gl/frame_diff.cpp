#include "frame_diff.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gfx {

bool FrameDiff::Damage(const DrawList& now, Clip& d) const {
    const auto &verts = now.verts, &prevVerts = prev_.verts;
    if (!have_ || prev_.width != now.width || prev_.height != now.height || !(prev_.clear == now.clear) ||
        prev_.batches.size() != now.batches.size() || prevVerts.size() != verts.size())
        return false;
    for (size_t i = 0; i < now.batches.size(); ++i) {
        const Batch &a = now.batches[i], &b = prev_.batches[i];
        if (a.tex != b.tex || a.blend != b.blend || a.first != b.first || a.count != b.count) return false;
    }
    bool any = false;
    d = {1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t t = 0; t + 2 < verts.size(); t += 3) {
        // Bytes, not values: a -0 against a 0 at worst draws a triangle again.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        if (std::memcmp(&verts[t], &prevVerts[t], 3 * sizeof(Vertex)) == 0) continue;
        any = true;
        for (size_t k = t; k < t + 3; ++k)
            for (const Vertex* v : {&verts[k], &prevVerts[k]}) {
                d.x0 = std::min(d.x0, v->x), d.y0 = std::min(d.y0, v->y);
                d.x1 = std::max(d.x1, v->x), d.y1 = std::max(d.y1, v->y);
            }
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
