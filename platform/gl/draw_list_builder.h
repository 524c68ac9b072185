// The scene walk: what a frame shows, as a draw list, without calling GL.
//
// What it draws, from the engine's current scene:
//   - world: every active SpriteRenderer, TextMesh and ParticleSystem, far
//     (larger z) to near, then sortingOrder, then creation order; a sprite
//     whose material clips ("Masker") is cut to the window around clipTo;
//   - UI: objects with a UIRect (UIImage, TextLabel) after the world, in
//     creation order.
// Pictures go through the atlas and the glyph cache into `Textures` (the
// GL device's, or NoTextures for a test or a run without a screen).
#pragma once

#include <string>
#include <vector>

#include "atlas.h"
#include "draw_list.h"
#include "glyph_cache.h"
#include "text_layout.h"

namespace gfx {

// The world rectangle a camera shows on a pixel surface (what the renderer
// draws; also what tests check the camera fit against).
struct ViewRect {
    float left, right, bottom, top;
};
ViewRect CameraView(const eng::Camera& cam, int pixelWidth, int pixelHeight);

class DrawListBuilder {
public:
    explicit DrawListBuilder(Textures& tex) : atlas_(tex, log_), glyphs_(tex, log_), text_(glyphs_, log_) {}

    // Where sprites/ and fonts/ are; may be called before Init.
    void SetRoot(const std::string& root) { atlas_.SetRoot(root); }
    // Packs the built-in pictures and finds the fonts; false (and one
    // warning) when there is no font, so text is not drawn.
    bool Init();
    // Starts decoding what the current scene shows (see Atlas::Prefetch).
    void Prefetch(eng::Engine& e) { atlas_.Prefetch(e); }

    // The draw list of the engine's current scene on a w x h pixel surface.
    const DrawList& Build(eng::Engine& e, int w, int h);
    const DrawList& list() const { return list_; }

    // Files that could not be read are tried again (see Atlas::ForgetUnreadable).
    void AssetsArrived() { atlas_.ForgetUnreadable(); }

    RenderLog& log() { return log_; }
    const Atlas& atlas() const { return atlas_; }
    const GlyphCache& glyphs() const { return glyphs_; }

private:
    struct Item {
        float z;
        int sorting;
        uint64_t order;
        int seq;  // component order within the object
        eng::Component* c;
    };

    eng::Vec2 ToScreen(eng::Vec2 w) const {
        return {(w.x - camX_) / unit_ + list_.width * 0.5f, (w.y - camY_) / unit_ + list_.height * 0.5f};
    }
    void WorldRect(const eng::Affine& m, eng::Vec2 size, eng::Vec2 out[4]) const;
    void DrawSprite(const eng::Sprite* s, const eng::Vec2 p[4], eng::Color tint, const Clip* clip);
    void DrawParticles(const eng::ParticleSystem& ps, double now);
    void DrawWorld(eng::Engine& e, std::vector<eng::GameObject*>& ui);
    void DrawUi(eng::Engine& e, std::vector<eng::GameObject*>& ui);

    static constexpr long long kBlendOnlyFrames = 2;
    RenderLog log_;
    Atlas atlas_;
    GlyphCache glyphs_;
    TextLayout text_;
    DrawList list_;
    std::vector<Item> items_;
    long long seenLoads_ = -1, frames_ = 0;
    // Camera mapping for this frame: world to screen pixels.
    float camX_ = 0, camY_ = 0, unit_ = 1;  // world units per pixel
};

}  // namespace gfx
