// Where the renderer's pictures go. The GL device keeps them as textures;
// the draw-list tests keep nothing and only hand out names. Atlas pages and
// the glyph page are written through this, so building a frame's draw list
// never calls GL itself.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

namespace eng {
class Engine;
}

namespace gfx {

using TexId = uint32_t;  // 0: none

class Textures {
public:
    virtual ~Textures() = default;
    // An RGBA texture of w x h texels (linear filtering, clamped edges),
    // its content undefined until uploaded.
    virtual TexId Create(int w, int h) = 0;
    // Gives `tex` a new size; its content is undefined again.
    virtual void Resize(TexId tex, int w, int h) = 0;
    // Premultiplied RGBA rows, top row first, tightly packed.
    virtual void Upload(TexId tex, int x, int y, int w, int h, const unsigned char* rgba) = 0;
    virtual void Destroy(TexId tex) = 0;
};

// Textures that hold nothing: for building draw lists without a GPU.
class NoTextures : public Textures {
public:
    TexId Create(int, int) override { return ++last_; }
    void Resize(TexId, int, int) override {}
    void Upload(TexId, int, int, int, int, const unsigned char*) override {}
    void Destroy(TexId) override {}

private:
    TexId last_ = 0;
};

// The renderer's warnings: "RENDER: ..." on the game's log once an engine is
// known (on standard error before), each distinct line once.
class RenderLog {
public:
    void SetEngine(eng::Engine* e) { engine_ = e; }
    void Warn(const std::string& line);

private:
    eng::Engine* engine_ = nullptr;
    std::unordered_set<std::string> warned_;
};

}  // namespace gfx
