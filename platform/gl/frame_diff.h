// Frame diffing. A frame whose draw list hashes like the last drawn one's
// is not drawn again; with a back buffer that keeps its content across
// swaps, a frame redraws only the rectangle in which its triangles differ
// from the last drawn frame's: also when triangles came or went (a light
// that blinks on, a digit more), as long as those both frames draw keep
// their order.
#pragma once

#include "draw_list.h"

namespace gfx {

class FrameDiff {
public:
    // The rectangle (screen pixels) in which `now` differs from the kept
    // frame; false when the whole screen must be drawn. An empty rectangle
    // (x1 <= x0) means nothing differs where it shows.
    bool Damage(const DrawList& now, Clip& d) const;
    void Keep(const DrawList& drawn);
    void Forget() { have_ = false; }

private:
    bool have_ = false;
    DrawList prev_;
};

}  // namespace gfx
