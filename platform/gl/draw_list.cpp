/*
 * Collects quads as triangles and joins neighbours that share a texture and blending state into
 * batches. A frame starts with Reset; From then opens a span for a component, and the Quad calls
 * after it append vertices and extend the last batch and the last span. Hash condenses the
 * finished list so that frames can be compared cheaply.
 */
#include "draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gfx {

// Red lands in the lowest byte, alpha in the highest. {1, 0.5, 0, 0.5} gives red 127.5 rounded to
// 128, green 64, blue 0 and alpha 128, so 0x80004080.
uint32_t PackColor(eng::Color c) {
    auto ch = [](float f) { return static_cast<uint32_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
    float a = std::clamp(c.a, 0.f, 1.f);
    return ch(c.r * a) | ch(c.g * a) << 8 | ch(c.b * a) << 16 | ch(a) << 24;
}

// Cuts against left, right, bottom and top in turn. Each pass reads the corners the one before
// wrote, and the two buffers alternate so that no pass overwrites its own input.
int ClipPolygon(const Vertex* in, int n, const Clip& r, Vertex* out) {
    Vertex buf[2][16];
    const Vertex* src = in;
    int count = n;
    for (int edge = 0; edge < 4 && count > 0; ++edge) {
        Vertex* dst = buf[edge & 1];
        int m = 0;
        auto inside = [&](const Vertex& v) {
            switch (edge) {
                case 0: return v.x >= r.x0;
                case 1: return v.x <= r.x1;
                case 2: return v.y >= r.y0;
                default: return v.y <= r.y1;
            }
        };
        // Called only when one end is inside and the other is not, so the divisor is not zero. An
        // edge from x = 0 to 10 cut at 4 gives t = 0.4, and u and v move by the same share.
        auto cross = [&](const Vertex& a, const Vertex& b) {
            float t;
            switch (edge) {
                case 0: t = (r.x0 - a.x) / (b.x - a.x); break;
                case 1: t = (r.x1 - a.x) / (b.x - a.x); break;
                case 2: t = (r.y0 - a.y) / (b.y - a.y); break;
                default: t = (r.y1 - a.y) / (b.y - a.y); break;
            }
            return Vertex{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t,
                          a.rgba};
        };
        for (int i = 0; i < count; ++i) {
            const Vertex& a = src[i];
            const Vertex& b = src[(i + 1) % count];
            bool ia = inside(a), ib = inside(b);
            if (ia && m < 16) dst[m++] = a;
            if (ia != ib && m < 16) dst[m++] = cross(a, b);
        }
        src = dst;
        count = m;
    }
    for (int i = 0; i < count; ++i) out[i] = src[i];
    return count;
}

void DrawList::Reset(int w, int h) {
    width = w, height = h;
    verts.clear();
    batches.clear();
    spans.clear();
}

void DrawList::From(const eng::Component* c) {
    // A component that made no vertices leaves no span behind.
    if (!spans.empty() && spans.back().count == 0) spans.pop_back();
    spans.push_back({c, static_cast<int>(verts.size()), 0});
}

void DrawList::Quad(TexId tex, const eng::Vec2 p[4], float u0, float v0, float u1, float v1, uint32_t col,
                    const Clip* clip, bool blend) {
    if ((col >> 24) == 0) return;
    // Corners in order: bottom-left, bottom-right, top-right, top-left.
    Vertex q[4] = {{p[0].x, p[0].y, u0, v1, col},
                   {p[1].x, p[1].y, u1, v1, col},
                   {p[2].x, p[2].y, u1, v0, col},
                   {p[3].x, p[3].y, u0, v0, col}};
    Vertex poly[16];
    int n = 4;
    const Vertex* src = q;
    if (clip) {
        n = ClipPolygon(q, 4, *clip, poly);
        src = poly;
        // Leaving before a batch is opened keeps empty batches out of the list.
        if (n < 3) return;
    } else {
        // Skip what lies wholly off screen.
        float minx = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), maxx = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        float miny = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), maxy = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        if (maxx < 0 || maxy < 0 || minx > width || miny > height) return;
    }
    // Only the last batch may grow; adding to an earlier one would change the drawing order.
    if (batches.empty() || batches.back().tex != tex || batches.back().blend != blend)
        batches.push_back({tex, blend, static_cast<int>(verts.size()), 0});
    // A fan around corner 0: five corners give (0,1,2), (0,2,3), (0,3,4), so 9 vertices.
    for (int i = 1; i + 1 < n; ++i) {
        verts.push_back(src[0]);
        verts.push_back(src[i]);
        verts.push_back(src[i + 1]);
    }
    batches.back().count += (n - 2) * 3;
    if (!spans.empty()) spans.back().count = static_cast<int>(verts.size()) - spans.back().first;
}

uint64_t DrawList::Hash() const {
    uint64_t h = 1469598103934665603ull;
    auto add = [&](const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        // FNV-1a over 8-byte words, then bytes.
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, b + i, 8);
            h = (h ^ w) * 1099511628211ull;
        }
        for (; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    // Vertex is 20 bytes without padding, so its raw bytes can be hashed. Spans are left out: they
    // do not change the picture.
    add(verts.data(), verts.size() * sizeof(Vertex));
    for (auto& b : batches) {  // field by field: the struct has padding
        uint32_t f[4] = {b.tex, b.blend ? 1u : 0u, static_cast<uint32_t>(b.first), static_cast<uint32_t>(b.count)};
        add(f, sizeof f);
    }
    add(&clear, sizeof clear);
    add(&width, sizeof width);
    add(&height, sizeof height);
    return h;
}

}  // namespace gfx
