// A frame as the GPU gets it: triangles in screen pixels (y up, origin at
// the bottom left) with texture coordinates and premultiplied colours, cut
// into batches that share a texture and a blending state. Built without GL
// (see draw_list_builder.h) and drawn by the GL device.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "textures.h"

namespace gfx {

struct Vertex {
    float x, y, u, v;
    uint32_t rgba;
};

// A clip rectangle in screen pixels.
struct Clip {
    float x0, y0, x1, y1;
};

struct Batch {
    TexId tex;
    bool blend;
    int first, count;  // vertices
};

// Which component made which vertices (in drawing order), so that a test
// can tell the draw order apart from the geometry.
struct Span {
    const eng::Component* source;
    int first, count;  // vertices
};

// Premultiplied, for ONE / ONE_MINUS_SRC_ALPHA blending.
uint32_t PackColor(eng::Color c);

// Clips a convex polygon (positions and texture coordinates) to a
// rectangle; `out` holds up to 16 corners. Returns the number of corners.
int ClipPolygon(const Vertex* in, int n, const Clip& r, Vertex* out);

struct DrawList {
    std::vector<Vertex> verts;
    std::vector<Batch> batches;
    std::vector<Span> spans;
    eng::Color clear{0, 0, 0, 1};
    int width = 0, height = 0;

    void Reset(int w, int h);
    // A picture on the quad `p` (bottom-left, bottom-right, top-right,
    // top-left, screen pixels); v0 is the picture's top row. Without a clip,
    // a quad wholly off screen is left out; with one, it is cut to it.
    void Quad(TexId tex, const eng::Vec2 p[4], float u0, float v0, float u1, float v1, uint32_t col, const Clip* clip,
              bool blend = true);
    // What follows is drawn for `c` (until the next call).
    void From(const eng::Component* c);
    uint64_t Hash() const;
};

}  // namespace gfx
