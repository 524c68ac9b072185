// The sprite atlas: decoded pictures packed onto pages (stb_rect_pack),
// loaded together when a scene starts, pages opened for pictures that turn
// up during play, and pages nobody drew for a while given back.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <thread>
#endif

#include <stb/stb_rect_pack.h>

#include "engine/engine.h"
#include "image_decode.h"
#include "textures.h"

namespace gfx {

struct Region {
    TexId tex = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 = top row of the image
    bool ok = false;
    bool opaque = false;  // every texel fully opaque: drawn without blending
};

class Atlas {
public:
    Atlas(Textures& tex, RenderLog& log) : tex_(tex), log_(log) {}
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    void SetRoot(const std::string& root) { root_ = root; }
    const std::string& root() const { return root_; }
    // Packs the built-in pictures (the white block and the dot).
    void AddBuiltIns();
    const Region& white() const { return white_; }
    const Region& dot() const { return dot_; }

    // Starts decoding the pictures the scene shows now on a thread of its
    // own (where there are threads), sized for the engine's screen.
    void Prefetch(eng::Engine& e);
    // Waits for the prefetch to finish (its pictures stay for Ensure).
    void TakePrefetched();
    // A new scene: loads what it shows in one go; drops the prefetched
    // pictures it did not want.
    void LoadScene(eng::Scene& scene);

    // The density the frame is drawn at (screen pixels per world unit, per
    // UI reference pixel); pictures loaded scaled down for a much lower one
    // load again.
    void SetDensity(float world, float ui);
    void SetClock(double t) { clock_ = t; }

    // Loads the pictures of these sprites that are not loaded yet, together.
    // `late`: pictures turning up during play, which go onto open pages
    // (a few at a time would otherwise make a page each).
    void Ensure(const std::vector<const eng::Sprite*>& want, bool late = false);
    bool Has(const std::string& name) const { return regions_.count(name) > 0; }
    // The region of a sprite, loading it now if needed; marks its page used.
    const Region& SpriteRegion(const eng::Sprite* s);
    // Pages none of whose pictures were drawn for a while go.
    void Evict();
    // Pictures that could not be read are tried again when next shown
    // (files that arrived later: the web build's second package).
    void ForgetUnreadable();

    size_t textureBytes() const { return textureBytes_; }
    // The pictures loaded (or found missing) so far.
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (auto& [name, r] : regions_) n.push_back(name);
        return n;
    }
    int pages() const { return static_cast<int>(pages_.size()); }

    // The pictures an object shows now (hidden ones load when they show).
    static void SpritesOf(const eng::GameObject& o, std::vector<const eng::Sprite*>& want);

private:
    struct Page {
        int w = 0, h = 0;
        double lastUsed = 0;
        bool pinned = false;  // the built-in images
        // Pages for pictures that turn up during play stay open for more.
        std::shared_ptr<stbrp_context> ctx;
        std::shared_ptr<std::vector<stbrp_node>> nodes;
    };
    static constexpr int kOpenPage = 512;
    static constexpr float kHeadroom = 1.25f;

    void SetTarget(const eng::Sprite& s, Image& img) const;
    void NoteLoaded(const Image& img);
    void Drop(const std::vector<TexId>& gone);
    void DropAll();
    void Pack(std::vector<Image>& imgs, bool pinned = false);
    void PackLate(std::vector<Image>& imgs);
    Region Place(TexId tex, const stbrp_rect& r, int pw, int ph, const Image& img);

    Textures& tex_;
    RenderLog& log_;
    std::string root_;
    std::unordered_map<TexId, Page> pages_;
    std::unordered_map<std::string, Region> regions_;  // by sprite name
    Region white_, dot_;
    double clock_ = 0;
    size_t textureBytes_ = 0;
    // Density now and the lowest density a scaled-down picture was loaded for.
    float nowWorld_ = 0, nowUi_ = 0;
    float reducedWorld_ = 0, reducedUi_ = 0;

    // Pictures decoded ahead of time (while the window opens).
    std::vector<Image> prefetched_;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    std::thread prefetcher_;
#endif
};

}  // namespace gfx
