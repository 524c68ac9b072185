// The game's renderer: OpenGL ES 2 with GLSL ES 1.00 shaders, shared by the
// desktop window and the web build. The front end makes a context current,
// calls Init once, then Draw every frame.
//
// Its parts: the scene walk builds a draw list without GL
// (draw_list_builder.h: order, clipping, batching), from pictures in atlas
// pages (atlas.h, decoded by image_decode.h) and glyphs (glyph_cache.h,
// text_layout.h); frame_diff.h finds what changed; gl_device.h is the only
// part that calls GL.
//
// Frames that would look exactly like the previous one are not drawn again:
// Draw then leaves the back buffer alone and drewLastFrame() is false, so a
// native front end skips its swap (the browser keeps showing the last
// canvas by itself). ReadPixels always redraws the last frame first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "gl/draw_list_builder.h"

namespace gfx {

class Renderer {
public:
    Renderer();
    bool Init(const std::string& assetRoot);  // after a GL context is current; loads atlases/fonts lazily
    void Draw(eng::Engine& e, int pixelWidth, int pixelHeight);  // draws the current scene
    // The last frame as RGBA rows, top row first (as a PNG wants them).
    bool ReadPixels(int w, int h, std::vector<unsigned char>& rgba);
    ~Renderer();

    // Extras (optional for a front end):
    // Starts decoding the pictures the current scene shows, on a thread of
    // its own where there are threads; may be called before Init (before
    // there is a GL context), so the decoding overlaps opening the window.
    void Prefetch(eng::Engine& e, const std::string& assetRoot);
    bool drewLastFrame() const;  // false when Draw found nothing changed
    // False once the shaders failed (on the web that is known only at the
    // first Draw: Init does not wait for the compiler there).
    bool ready() const;
    void SetSkipUnchanged(bool skip);  // default on
    void ForceRedraw();                // e.g. after an expose event or a context reset
    // Asset files arrived since (the web build's second package): pictures
    // that could not be read are tried again when next shown.
    void AssetsArrived();
    // Tell the renderer the back buffer keeps its content across swaps
    // (EGL_BUFFER_PRESERVED; a WebGL context with preserveDrawingBuffer):
    // frames then redraw only the rectangle that changed. Call after Init.
    void SetPreservedBackBuffer(bool kept);
    struct Stats {
        int drawCalls = 0, quads = 0, pages = 0;
        size_t textureBytes = 0;
        double redrawn = 1;  // fraction of the screen the last drawn frame redrew
        int glyphPage = 0;   // side of the glyph page, in texels
    };
    Stats stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gfx
