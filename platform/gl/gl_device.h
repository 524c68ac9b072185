// The only part of the renderer that calls GL: the shader program (GLSL ES
// 1.00, shared by the desktop window and WebGL), the textures the atlas and
// the glyph cache fill, and drawing a draw list.
#pragma once

#include <vector>

#include "draw_list.h"
#include "textures.h"

namespace gfx {

class GlDevice : public Textures {
public:
    ~GlDevice() override;
    // After a GL context is current. Compile and link errors go to `log`.
    // On the web the result is known only at the second Render (see failed()).
    bool Init(RenderLog& log);
    bool ready() const { return program_ != 0; }
    bool failed() const { return program_ == 0; }

    TexId Create(int w, int h) override;
    void Resize(TexId tex, int w, int h) override;
    void Upload(TexId tex, int x, int y, int w, int h, const unsigned char* rgba) override;
    void Destroy(TexId tex) override;
    // Counts textures remade or given back: what a texture id shows may have
    // changed under the same id, so no earlier frame's pixels can be kept.
    uint64_t textureChanges() const { return textureChanges_; }

    // Draws the list (only inside `damage` when given). Returns the number
    // of draw calls.
    int Render(const DrawList& list, const Clip* damage);
    // The back buffer as RGBA rows, top row first, alpha 255.
    bool ReadPixels(int w, int h, std::vector<unsigned char>& rgba);

private:
    uint64_t textureChanges_ = 0;
    bool Linked();  // waits for the shaders, once; false (and a warning) if they failed

    RenderLog* log_ = nullptr;
    unsigned program_ = 0, vbo_ = 0, vs_ = 0, fs_ = 0;
    bool linked_ = false, rendered_ = false;
};

}  // namespace gfx
