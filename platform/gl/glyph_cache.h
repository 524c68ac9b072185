// Fonts (stb_truetype) and the glyph cache: each glyph baked at the pixel
// size it is shown at (in steps of about 4%) onto one glyph page, which
// starts again, once twice as large, when it is full.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "atlas.h"
#include "textures.h"

namespace gfx {

struct FontData {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info;
    int ascent = 0, descent = 0, lineGap = 0;
    bool ok = false;
};

struct Glyph {
    int index = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bitmap box at the baked size, y down
    float advance = 0;
    Region r;
    bool empty = true;
};

class GlyphCache {
public:
    GlyphCache(Textures& tex, RenderLog& log) : tex_(tex), log_(log) {}
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Makes the glyph page and finds the default font: the display font
    // among root/fonts (else the first there, else DejaVu). False when there
    // is no font at all.
    bool Init(const std::string& root);
    // The font to draw `f` with (the default one when it has none or it
    // cannot be read); -1 when there is none.
    int FontFor(const eng::Font* f);
    FontData& font(int id) { return *fonts_[static_cast<size_t>(id)]; }

    // Baked pixel sizes step by about 4%, so growing text bakes a few sizes
    // and the shown size is never more than 2% off the baked one.
    static int Bucket(float px);
    static float BucketPx(int bucket);
    // A glyph of font `fontId` baked at `bucket`; nullptr while the page is
    // full (until the next frame starts it again).
    const Glyph* GlyphFor(int fontId, int bucket, uint32_t cp);
    // At the start of a frame: a full page starts again.
    void ResetIfFull();
    int pageSize() const { return page_; }
    // The font files read so far.
    std::vector<std::string> fontPaths() const {
        std::vector<std::string> p;
        for (auto& [path, id] : byPath_)
            if (id >= 0) p.push_back(path);
        return p;
    }

private:
    int LoadFont(const std::string& path);
    void StartPacking();
    void MakePage();

    static constexpr int kPageMax = 1024;  // starts at half this, grows once when full
    Textures& tex_;
    RenderLog& log_;
    std::vector<std::unique_ptr<FontData>> fonts_;
    std::unordered_map<std::string, int> byPath_;
    int default_ = -1;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    TexId pageTex_ = 0;
    int page_ = kPageMax / 2;
    stbrp_context ctx_;
    std::vector<stbrp_node> nodes_;
    bool full_ = false;
};

}  // namespace gfx
