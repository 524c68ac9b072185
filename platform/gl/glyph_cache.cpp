/*
 * Loads fonts, bakes glyph bitmaps on demand and packs them into one texture, handing out metrics
 * and texture coordinates. Init has to come first, since GlyphFor gives nothing until the page
 * texture exists. Text drawing then turns a font into an id and a pixel size into a bucket, and
 * asks GlyphFor for one code point at a time. A glyph that does not fit sets full_, which stops
 * further baking until ResetIfFull empties the cache and restarts the page.
 */
#include "glyph_cache.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace gfx {

namespace {

// True only when the whole file was read: an empty file, one of 64 MiB or more, or a short read
// leaves `out` empty and counts as failure.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long n = std::ftell(f);
        if (n > 0 && n < (64l << 20) && std::fseek(f, 0, SEEK_SET) == 0) {
            out.resize(static_cast<size_t>(n));
            if (std::fread(out.data(), 1, out.size(), f) != out.size()) out.clear();
        }
    }
    std::fclose(f);
    return !out.empty();
}

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

GlyphCache::~GlyphCache() {
    if (pageTex_) tex_.Destroy(pageTex_);
}

// Failures are remembered too, as -1, so a bad path is read and warned about once, not at each
// use. Ids are indices into fonts_, which only grows, so they stay valid.
int GlyphCache::LoadFont(const std::string& path) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    auto f = std::make_unique<FontData>();
    // stb_truetype keeps a pointer into the bytes instead of copying them, so they must stay put
    // while `info` is in use. FontData sits behind a unique_ptr, so growing fonts_ does not move
    // it.
    if (ReadFile(path, f->bytes) &&
        stbtt_InitFont(&f->info, f->bytes.data(), stbtt_GetFontOffsetForIndex(f->bytes.data(), 0))) {
        stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
        f->ok = true;
    }
    int id = -1;
    if (f->ok) {
        fonts_.push_back(std::move(f));
        id = static_cast<int>(fonts_.size()) - 1;
    } else {
        log_.Warn("cannot read font " + path);
    }
    byPath_[path] = id;
    return id;
}

bool GlyphCache::Init(const std::string& root) {
    if (!pageTex_) {
        pageTex_ = tex_.Create(page_, page_);
        StartPacking();
    }
    std::vector<std::string> files;
    if (DIR* d = opendir((root + "/fonts").c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            std::string l = Lower(n);
            if (l.size() > 4 && (l.ends_with(".ttf") || l.ends_with(".otf"))) files.push_back(n);
        }
        closedir(d);
    }
    // readdir promises no order; sorting makes the choice depend on the names, and the stable
    // partition below keeps that order within both groups.
    std::sort(files.begin(), files.end());
    auto display = [](const std::string& n) {
        std::string l = Lower(n);
        for (const char* k : {"lobster", "bebas", "display", "title", "poster", "black"})
            if (l.find(k) != std::string::npos) return true;
        return false;
    };
    std::stable_partition(files.begin(), files.end(), display);
    const std::string folder = root + "/fonts/";
    for (auto& f : files)
        if ((default_ = LoadFont(folder + f)) >= 0) return true;
    for (const char* p :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if ((default_ = LoadFont(p)) >= 0) return true;
    return false;
}

int GlyphCache::FontFor(const eng::Font* f) {
    if (f && !f->path.empty()) {
        int id = LoadFont(f->path);
        if (id >= 0) return id;
    }
    return default_;
}

// Rounds to the nearest power of 1.04: 20 px gives 76.4, so bucket 76, baked at about 19.7 px. The
// floor of 4 px keeps the logarithm finite and the bucket at 35 or more; the key in GlyphFor needs
// it non-negative.
int GlyphCache::Bucket(float px) {
    return static_cast<int>(std::lround(std::log(std::max(px, 4.f)) / std::log(1.04f)));
}
float GlyphCache::BucketPx(int b) { return std::pow(1.04f, static_cast<float>(b)); }

const Glyph* GlyphCache::GlyphFor(int fontId, int bucket, uint32_t cp) {
    // Font id in the top 16 bits, bucket in the next 16, code point in the low 32. A negative
    // bucket would sign-extend over the font id.
    uint64_t key = static_cast<uint64_t>(fontId) << 48 | static_cast<uint64_t>(bucket) << 32 | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    // Glyphs baked earlier are still found above when the page is full; only new ones are refused.
    if (full_ || !pageTex_) return nullptr;
    FontData& f = font(fontId);
    Glyph g;
    g.index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
    float scale = stbtt_ScaleForPixelHeight(&f.info, BucketPx(bucket));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, g.index, &adv, &lsb);
    g.advance = adv * scale;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&f.info, g.index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A glyph without a bitmap, such as a space, takes no room on the page but is still cached for
    // its advance, with `empty` left true.
    if (w > 0 && h > 0) {
        stbrp_rect rect{};
        rect.w = w + 2, rect.h = h + 2;
        if (rect.w > page_ || rect.h > page_ || !stbrp_pack_rects(&ctx_, &rect, 1) || !rect.was_packed) {
            full_ = true;  // cleared at the start of the next frame
            return nullptr;
        }
        std::vector<unsigned char> cov(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&f.info, cov.data(), w, h, w, scale, scale, g.index);
        std::vector<unsigned char> rgba(static_cast<size_t>(rect.w) * rect.h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char c = cov[static_cast<size_t>(y) * w + x];
                size_t o = (static_cast<size_t>(y + 1) * rect.w + x + 1) * 4;
                rgba[o] = rgba[o + 1] = rgba[o + 2] = rgba[o + 3] = c;  // premultiplied white
            }
        tex_.Upload(pageTex_, rect.x, rect.y, rect.w, rect.h, rgba.data());
        g.x0 = static_cast<float>(x0), g.y0 = static_cast<float>(y0);
        g.x1 = static_cast<float>(x1), g.y1 = static_cast<float>(y1);
        g.r.tex = pageTex_;
        // The coordinates leave the border out: with rect.x 0, w 10 and a 512 page, u runs from
        // 1/512 to 11/512.
        g.r.u0 = static_cast<float>(rect.x + 1) / page_;
        g.r.v0 = static_cast<float>(rect.y + 1) / page_;
        g.r.u1 = static_cast<float>(rect.x + 1 + w) / page_;
        g.r.v1 = static_cast<float>(rect.y + 1 + h) / page_;
        g.r.ok = true;
        g.empty = false;
    }
    // unordered_map does not move its elements, so the pointer survives later insertions, until
    // ResetIfFull clears the map.
    return &(glyphs_[key] = g);
}

void GlyphCache::StartPacking() {
    // One node per texel of width lets stb_rect_pack place widths exactly. The context points into
    // nodes_, so the resize must come before the init.
    nodes_.resize(static_cast<size_t>(page_));
    stbrp_init_target(&ctx_, page_, page_, nodes_.data(), page_);
}

void GlyphCache::MakePage() {
    StartPacking();
    // Every glyph is uploaded with a clear border, so the texels never
    // written are never sampled. RGBA like the sprite pages: one shader
    // variant serves both (a software GL compiles one per texture format).
    tex_.Resize(pageTex_, page_, page_);
}

void GlyphCache::ResetIfFull() {
    if (!full_) return;
    // The cached coordinates belong to the old packing and page size, so they go before the page
    // restarts. page_ must grow before MakePage, which sizes both the packer and the texture from
    // it.
    glyphs_.clear();
    if (page_ < kPageMax) page_ *= 2;
    MakePage();
    full_ = false;
}

}  // namespace gfx
