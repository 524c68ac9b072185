#include "renderer.h"

#include <GLES2/gl2.h>
#include <dirent.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <thread>
#endif

#include <stb/stb_image.h>

// Kept to this file, so it never clashes with another copy of the library.
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_resize.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

namespace gfx {

namespace {

constexpr int kPage = 2048;      // sprite atlas page size
constexpr int kGlyphPageMax = 1024;  // glyph atlas page: starts at half this, grows once when full
constexpr int kPad = 2;           // texels of extruded border around each sprite

struct Vertex {
    float x, y, u, v;
    uint32_t rgba;
};

struct Region {
    GLuint tex = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 = top row of the image
    bool ok = false;
    bool opaque = false;  // every texel fully opaque: drawn without blending
};

// A decoded picture waiting for its place on a page (premultiplied RGBA).
struct Image {
    std::string name;
    int w = 0, h = 0;
    // (w + 2 kPad) x (h + 2 kPad) texels once Extrude has run: the picture
    // with its edge texels repeated into a border, as it goes onto a page.
    std::vector<unsigned char> px;
    bool ok = false, opaque = false, reduced = false;
    std::string error;
    // The pixels the picture covers on screen at most (with some headroom);
    // a larger picture is scaled down to this at load. 0: keep it whole.
    float targetW = 0, targetH = 0;
    bool ui = false;
    float density = 0;  // screen pixels per unit it was sized for
};

// Repeats the edge texels into a kPad border, so filtering at a sprite's
// edge never picks up its neighbour on the page.
void Extrude(Image& img) {
    const int w = img.w, h = img.h, pw = w + 2 * kPad, ph = h + 2 * kPad;
    std::vector<unsigned char> out(static_cast<size_t>(pw) * ph * 4);
    const unsigned char* src = img.px.data();
    for (int y = 0; y < ph; ++y) {
        const unsigned char* row = src + static_cast<size_t>(std::clamp(y - kPad, 0, h - 1)) * w * 4;
        unsigned char* dst = &out[static_cast<size_t>(y) * pw * 4];
        for (int x = 0; x < kPad; ++x) {
            std::memcpy(dst + x * 4, row, 4);
            std::memcpy(dst + (kPad + w + x) * 4, row + (w - 1) * 4, 4);
        }
        std::memcpy(dst + kPad * 4, row, static_cast<size_t>(w) * 4);
    }
    img.px = std::move(out);
}

void DecodePng(const std::string& path, Image& img) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!px) {
        img.error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
        return;
    }
    size_t count = static_cast<size_t>(w) * h;
    bool opaque = true;
    for (size_t i = 0; i < count; ++i) {
        unsigned a = px[i * 4 + 3];
        if (a != 255) {
            opaque = false;
            for (int k = 0; k < 3; ++k) px[i * 4 + k] = static_cast<unsigned char>((px[i * 4 + k] * a + 127) / 255);
        }
    }
    // Halve what cannot fit a page.
    while (w + 2 * kPad > kPage || h + 2 * kPad > kPage) {
        int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        unsigned char* out = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(nw) * nh * 4));
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int k = 0; k < 4; ++k) {
                    int sum = 0;
                    for (int j = 0; j < 2; ++j)
                        for (int i = 0; i < 2; ++i)
                            sum += px[(std::min(h - 1, y * 2 + j) * w + std::min(w - 1, x * 2 + i)) * 4 + k];
                    out[(static_cast<size_t>(y) * nw + x) * 4 + k] = static_cast<unsigned char>(sum / 4);
                }
        stbi_image_free(px);
        px = out;
        w = nw, h = nh;
    }
    // Pictures far larger than they are ever shown on this screen are kept
    // at the size they are shown at (less memory, less texture fetching).
    if (img.targetW > 0 && img.targetH > 0 && w > img.targetW * 1.15f && h > img.targetH * 1.15f) {
        float k = std::max(img.targetW / w, img.targetH / h);
        int nw = std::max(1, static_cast<int>(std::ceil(w * k))), nh = std::max(1, static_cast<int>(std::ceil(h * k)));
        img.px.resize(static_cast<size_t>(nw) * nh * 4);
        if (stbir_resize_uint8(px, w, h, 0, img.px.data(), nw, nh, 0, 4)) {
            stbi_image_free(px);
            img.w = nw, img.h = nh;
            img.reduced = true;
            img.opaque = opaque;
            img.ok = true;
            Extrude(img);
            return;
        }
    }
    img.w = w, img.h = h;
    img.px.assign(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    img.opaque = opaque;
    img.ok = true;
    Extrude(img);
}

// Decodes several pictures at once (on every core natively; one by one on
// a web build without threads).
void DecodeAll(const std::string& root, std::vector<Image>& imgs) {
    auto one = [&](Image& img) { DecodePng(root + "/sprites/" + img.name + ".png", img); };
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    if (imgs.size() > 1) {
        std::atomic<size_t> next{0};
        unsigned n = std::min<unsigned>(static_cast<unsigned>(imgs.size()), std::max(1u, std::thread::hardware_concurrency()));
        n = std::min(n, 4u);
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < n; ++t)
            pool.emplace_back([&] {
                for (size_t i; (i = next++) < imgs.size();) one(imgs[i]);
            });
        for (auto& t : pool) t.join();
        return;
    }
#endif
    for (auto& img : imgs) one(img);
}

uint32_t PackColor(eng::Color c) {
    // Premultiplied, for ONE / ONE_MINUS_SRC_ALPHA blending.
    auto ch = [](float f) { return static_cast<uint32_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
    float a = std::clamp(c.a, 0.f, 1.f);
    return ch(c.r * a) | ch(c.g * a) << 8 | ch(c.b * a) << 16 | ch(a) << 24;
}

eng::Color Mul(eng::Color a, eng::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

uint64_t Mix(uint64_t x) {  // splitmix64
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
float Unit(uint64_t h) { return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24); }

// UTF-8 to code points; bad bytes become U+FFFD.
void Decode(const std::string& s, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n;
        uint32_t cp;
        if (c < 0x80) n = 0, cp = c;
        else if ((c >> 5) == 6) n = 1, cp = c & 0x1F;
        else if ((c >> 4) == 14) n = 2, cp = c & 0x0F;
        else if ((c >> 3) == 30) n = 3, cp = c & 0x07;
        else n = -1, cp = 0;
        bool bad = n < 0 || i + n >= s.size() + (n == 0);
        for (int k = 1; !bad && k <= n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) bad = true;
            cp = cp << 6 | (d & 0x3F);
        }
        if (bad) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n + 1;
    }
}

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

// A clip rectangle in screen pixels.
struct Clip {
    float x0, y0, x1, y1;
};

// Clips a convex polygon (positions and texture coordinates) to a rectangle.
int ClipPolygon(Vertex* in, int n, const Clip& r, Vertex* out) {
    Vertex buf[2][16];
    Vertex* src = in;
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

const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_col;
uniform vec2 u_scale;
varying vec2 v_uv;
varying vec4 v_col;
void main() {
    v_uv = a_uv;
    v_col = a_col;
    gl_Position = vec4(a_pos * u_scale - 1.0, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_col;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_col;
}
)";

}  // namespace

// ---------------------------------------------------------------------------

struct Renderer::Impl {
    std::string root;
    GLuint program = 0, vbo = 0;
    GLint uScale = -1, uTex = -1;
    GLint aPos = 0, aUv = 1, aCol = 2;

    // Sprite atlas pages, each sized to what was packed on it.
    struct Page {
        int w = 0, h = 0;
        double lastUsed = 0;
        bool pinned = false;  // the built-in images
        // Pages for pictures that turn up during play stay open for more.
        std::shared_ptr<stbrp_context> ctx;
        std::shared_ptr<std::vector<stbrp_node>> nodes;
    };
    static constexpr int kOpenPage = 512;
    std::unordered_map<GLuint, Page> pages;
    std::unordered_map<std::string, Region> regions;  // by sprite name
    Region white, dot;
    double clock = 0;
    // Density now (screen pixels per world unit, per UI reference pixel) and
    // the lowest density a scaled-down picture was loaded for.
    float nowWorld = 0, nowUi = 0;
    float reducedWorld = 0, reducedUi = 0;
    static constexpr float kHeadroom = 1.25f;

    void SetTarget(const eng::Sprite& s, Image& img) const {
        float d = s.ui ? nowUi : nowWorld;
        img.ui = s.ui;
        img.density = d;
        if (d <= 0) return;
        img.targetW = s.size.x * d * kHeadroom;
        img.targetH = s.size.y * d * kHeadroom;
    }
    void NoteLoaded(const Image& img) {
        if (!img.reduced) return;
        float& r = img.ui ? reducedUi : reducedWorld;
        r = r == 0 ? img.density : std::min(r, img.density);
    }
    // The screen got much denser than the scaled-down pictures (a larger
    // window, full screen, a zoom): load them all again.
    bool TooCoarse() const {
        return (reducedWorld > 0 && nowWorld > reducedWorld * kHeadroom) ||
               (reducedUi > 0 && nowUi > reducedUi * kHeadroom);
    }
    void DropAll() {
        std::vector<GLuint> gone;
        for (auto& [tex, p] : pages)
            if (!p.pinned) gone.push_back(tex);
        for (GLuint tex : gone) {
            textureBytes -= static_cast<size_t>(pages[tex].w) * pages[tex].h * 4;
            pages.erase(tex);
            glDeleteTextures(1, &tex);
        }
        for (auto it = regions.begin(); it != regions.end();) {
            if (!it->second.ok || !pages.count(it->second.tex)) it = regions.erase(it);
            else ++it;
        }
        reducedWorld = reducedUi = 0;
    }
    size_t textureBytes = 0;
    long long seenLoads = -1, frames = 0, drawnFrames = 0;
    static constexpr long long kBlendOnlyFrames = 2;

    // Fonts and glyphs.
    struct FontData {
        std::vector<unsigned char> bytes;
        stbtt_fontinfo info;
        int ascent = 0, descent = 0, lineGap = 0;
        bool ok = false;
    };
    std::vector<std::unique_ptr<FontData>> fonts;
    std::unordered_map<std::string, int> fontByPath;
    int defaultFont = -1;
    struct Glyph {
        int index = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bitmap box at the baked size, y down
        float advance = 0;
        Region r;
        bool empty = true;
    };
    std::unordered_map<uint64_t, Glyph> glyphs;
    GLuint glyphTex = 0;
    int glyphPage = kGlyphPageMax / 2;
    stbrp_context glyphCtx;
    std::vector<stbrp_node> glyphNodes;
    bool glyphsFull = false;
    std::vector<uint32_t> cps;

    // This frame's geometry.
    std::vector<Vertex> verts;
    struct Batch {
        GLuint tex;
        bool blend;
        int first, count;
    };
    std::vector<Batch> batches;
    eng::Color clear{0, 0, 0, 1};
    int width = 0, height = 0;
    uint64_t lastHash = 0;
    // With a back buffer that keeps its content across swaps, a frame
    // redraws only the rectangle in which its triangles differ from the last
    // drawn frame's.
    bool preserved = false, havePrev = false;
    std::vector<Vertex> prevVerts;
    std::vector<Batch> prevBatches;
    eng::Color prevClear{};
    int prevW = 0, prevH = 0;
    double lastDamage = 1;  // fraction of the screen redrawn by the last frame
    bool haveLast = false, drew = false, skipUnchanged = true, force = true;
    int lastDrawCalls = 0;
    std::unordered_set<std::string> warned;
    eng::Engine* engine = nullptr;

    // Camera mapping for this frame: world to screen pixels.
    float camX = 0, camY = 0, unit = 1;  // world units per pixel
    float ppu() const { return 1.f / unit; }
    eng::Vec2 ToScreen(eng::Vec2 w) const {
        return {(w.x - camX) / unit + width * 0.5f, (w.y - camY) / unit + height * 0.5f};
    }

    void Warn(const std::string& line) {
        if (!warned.insert(line).second) return;
        if (engine) engine->log().Write("RENDER: " + line);
        else std::fprintf(stderr, "RENDER: %s\n", line.c_str());
    }

    // --- GL setup --------------------------------------------------------------

    static GLuint Compile(GLenum kind, const char* src, std::string& err) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            err = log;
            glDeleteShader(s);
            return 0;
        }
        return s;
    }

    bool InitGl() {
        std::string err;
        GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, err);
        GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, err) : 0;
        if (!vs || !fs) {
            std::fprintf(stderr, "RENDER: shader did not compile: %s\n", err.c_str());
            return false;
        }
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, aPos, "a_pos");
        glBindAttribLocation(program, aUv, "a_uv");
        glBindAttribLocation(program, aCol, "a_col");
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            std::fprintf(stderr, "RENDER: shaders did not link: %s\n", log);
            return false;
        }
        uScale = glGetUniformLocation(program, "u_scale");
        uTex = glGetUniformLocation(program, "u_tex");
        glGenBuffers(1, &vbo);

        // Built-in images: a white block (fills, stand-ins) and a soft dot
        // (particles without a sprite).
        std::vector<Image> builtIn(2);
        builtIn[0].name = " white";
        builtIn[0].w = builtIn[0].h = 8;
        builtIn[0].px.assign(8 * 8 * 4, 255);
        const int d = 32;
        builtIn[1].name = " dot";
        builtIn[1].w = builtIn[1].h = d;
        builtIn[1].px.resize(d * d * 4);
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x) {
                float dx = (x + 0.5f) / d * 2 - 1, dy = (y + 0.5f) / d * 2 - 1;
                float a = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
                a = a * a * (3 - 2 * a);
                auto v = static_cast<unsigned char>(std::lround(a * 255));
                for (int k = 0; k < 4; ++k) builtIn[1].px[(y * d + x) * 4 + k] = v;
            }
        for (auto& img : builtIn) {
            img.ok = true;
            Extrude(img);
        }
        Pack(builtIn, true);
        white = regions[" white"];
        dot = regions[" dot"];
        // Keep the white block's coordinates to its middle so filtering
        // never reaches the border.
        float du = (white.u1 - white.u0) * 0.25f, dv = (white.v1 - white.v0) * 0.25f;
        white.u0 += du, white.u1 -= du, white.v0 += dv, white.v1 -= dv;

        glGenTextures(1, &glyphTex);
        MakeGlyphPage();
        return true;
    }

    static void SetSampling() {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // --- Atlas -------------------------------------------------------------------

    // Packs decoded pictures onto new pages (largest first), each page cut
    // down to the area its pictures use, and records their regions.
    void Pack(std::vector<Image>& imgs, bool pinned = false) {
        std::vector<Image*> todo;
        for (auto& img : imgs) {
            if (img.ok) todo.push_back(&img);
            else regions[img.name] = Region{};
        }
        std::sort(todo.begin(), todo.end(), [](Image* a, Image* b) { return a->h != b->h ? a->h > b->h : a->w > b->w; });
        std::vector<stbrp_node> nodes(kPage);
        while (!todo.empty()) {
            stbrp_context ctx;
            stbrp_init_target(&ctx, kPage, kPage, nodes.data(), kPage);
            std::vector<stbrp_rect> rects(todo.size());
            for (size_t i = 0; i < todo.size(); ++i) {
                rects[i] = {};
                rects[i].id = static_cast<int>(i);
                rects[i].w = todo[i]->w + 2 * kPad;
                rects[i].h = todo[i]->h + 2 * kPad;
            }
            stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()));
            int pw = 0, ph = 0;
            for (auto& r : rects)
                if (r.was_packed) pw = std::max(pw, r.x + r.w), ph = std::max(ph, r.y + r.h);
            if (pw == 0) break;  // cannot happen: every picture fits an empty page
            pw = (pw + 3) & ~3, ph = (ph + 3) & ~3;
            GLuint tex = 0;
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pw, ph, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            SetSampling();
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            textureBytes += static_cast<size_t>(pw) * ph * 4;
            if (std::getenv("REELMATCH_RENDER_STATS")) {
                size_t used = 0;
                for (auto& r : rects) if (r.was_packed) used += static_cast<size_t>(r.w) * r.h;
                std::fprintf(stderr, "render: page %dx%d, %zu pictures, %.0f%% used:", pw, ph, rects.size(), 100.0 * used / (static_cast<double>(pw) * ph));
                for (auto& r : rects) if (r.was_packed) std::fprintf(stderr, " %s %dx%d", todo[static_cast<size_t>(r.id)]->name.c_str(), r.w, r.h);
                std::fprintf(stderr, "\n");
            }
            Page& page = pages[tex];
            page.w = pw, page.h = ph, page.pinned = pinned, page.lastUsed = clock;
            std::vector<Image*> rest;
            for (auto& r : rects) {
                Image& img = *todo[static_cast<size_t>(r.id)];
                if (!r.was_packed) {
                    rest.push_back(&img);
                    continue;
                }
                int w = img.w, h = img.h;
                glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE, img.px.data());
                Region g;
                g.tex = tex;
                g.u0 = static_cast<float>(r.x + kPad) / pw;
                g.v0 = static_cast<float>(r.y + kPad) / ph;
                g.u1 = static_cast<float>(r.x + kPad + w) / pw;
                g.v1 = static_cast<float>(r.y + kPad + h) / ph;
                g.ok = true;
                g.opaque = img.opaque;
                regions[img.name] = g;
                img.px.clear();
                img.px.shrink_to_fit();
            }
            todo = std::move(rest);
        }
    }

    // Pictures decoded ahead of time (while the window opens).
    std::vector<Image> prefetched;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    std::thread prefetcher;
#endif
    void TakePrefetched() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
        if (prefetcher.joinable()) prefetcher.join();
#endif
    }

    // Puts what fits onto open pages (opening one when needed); the rest
    // stays in `imgs` for Pack.
    void PackLate(std::vector<Image>& imgs) {
        std::sort(imgs.begin(), imgs.end(), [](const Image& a, const Image& b) { return a.h > b.h; });
        std::vector<Image> rest;
        for (auto& img : imgs) {
            if (!img.ok || img.w + 2 * kPad > kOpenPage || img.h + 2 * kPad > kOpenPage) {
                rest.push_back(std::move(img));
                continue;
            }
            stbrp_rect r{};
            r.w = img.w + 2 * kPad, r.h = img.h + 2 * kPad;
            GLuint tex = 0;
            for (auto& [t, p] : pages)
                if (p.ctx && stbrp_pack_rects(p.ctx.get(), &r, 1) && r.was_packed) {
                    tex = t;
                    break;
                }
            if (!tex) {
                glGenTextures(1, &tex);
                glBindTexture(GL_TEXTURE_2D, tex);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kOpenPage, kOpenPage, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
                SetSampling();
                textureBytes += static_cast<size_t>(kOpenPage) * kOpenPage * 4;
                Page& p = pages[tex];
                p.w = p.h = kOpenPage;
                p.lastUsed = clock;
                p.nodes = std::make_shared<std::vector<stbrp_node>>(kOpenPage);
                p.ctx = std::make_shared<stbrp_context>();
                stbrp_init_target(p.ctx.get(), kOpenPage, kOpenPage, p.nodes->data(), kOpenPage);
                r.was_packed = 0;
                if (!stbrp_pack_rects(p.ctx.get(), &r, 1) || !r.was_packed) {
                    rest.push_back(std::move(img));
                    continue;
                }
            }
            glBindTexture(GL_TEXTURE_2D, tex);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE, img.px.data());
            Region g;
            g.tex = tex;
            g.u0 = static_cast<float>(r.x + kPad) / kOpenPage;
            g.v0 = static_cast<float>(r.y + kPad) / kOpenPage;
            g.u1 = static_cast<float>(r.x + kPad + img.w) / kOpenPage;
            g.v1 = static_cast<float>(r.y + kPad + img.h) / kOpenPage;
            g.ok = true;
            g.opaque = img.opaque;
            regions[img.name] = g;
        }
        imgs = std::move(rest);
    }

    // Loads the pictures of these sprites that are not loaded yet, together.
    // `late`: pictures turning up during play, which go onto open pages
    // (a few at a time would otherwise make a page each).
    void Ensure(const std::vector<const eng::Sprite*>& want, bool late = false) {
        TakePrefetched();
        std::vector<Image> imgs, ready;
        std::unordered_set<std::string> named;
        for (auto* s : want) {
            if (!s || regions.count(s->name) || !named.insert(s->name).second) continue;
            if (s->missing) {
                regions[s->name] = Region{};
                continue;
            }
            auto pre = std::find_if(prefetched.begin(), prefetched.end(), [&](const Image& i) { return i.name == s->name; });
            if (pre != prefetched.end()) {
                ready.push_back(std::move(*pre));
                prefetched.erase(pre);
                continue;
            }
            imgs.emplace_back();
            imgs.back().name = s->name;
            SetTarget(*s, imgs.back());
        }
        if (imgs.empty() && ready.empty()) return;
        DecodeAll(root, imgs);
        for (auto& r : ready) imgs.push_back(std::move(r));
        for (auto& img : imgs) NoteLoaded(img);
        for (auto& img : imgs)
            if (!img.ok) Warn("cannot read " + root + "/sprites/" + img.name + ".png (" + img.error + "); a stand-in is drawn");
        if (late) PackLate(imgs);
        Pack(imgs);
        imgs.clear();
#if defined(__GLIBC__)
        malloc_trim(0);  // hand the decoding buffers back to the system
#endif
    }

    const Region& SpriteRegion(const eng::Sprite* s) {
        auto it = regions.find(s->name);
        if (it == regions.end()) {
            Ensure({s});
            it = regions.find(s->name);
        }
        if (it->second.ok) {
            auto p = pages.find(it->second.tex);
            if (p != pages.end()) p->second.lastUsed = clock;
        }
        return it->second;
    }

    // Pages none of whose pictures were drawn for a while go; their
    // pictures load again when they are next needed.
    void Evict() {
        constexpr double kUnused = 30;  // seconds
        std::vector<GLuint> gone;
        for (auto& [tex, p] : pages)
            if (!p.pinned && clock - p.lastUsed > kUnused) gone.push_back(tex);
        if (gone.empty()) return;
        for (GLuint tex : gone) {
            textureBytes -= static_cast<size_t>(pages[tex].w) * pages[tex].h * 4;
            pages.erase(tex);
            glDeleteTextures(1, &tex);
        }
        for (auto it = regions.begin(); it != regions.end();) {
            if (it->second.ok && !pages.count(it->second.tex)) it = regions.erase(it);
            else ++it;
        }
    }

    // The pictures an object shows now (hidden ones load when they show).
    static void SpritesOf(const eng::GameObject& o, std::vector<const eng::Sprite*>& want) {
        auto* own = o.Get<eng::SpriteRenderer>();
        if (own && !own->visible) return;
        for (auto& c : o.components()) {
            if (auto* sr = dynamic_cast<eng::SpriteRenderer*>(c.get())) want.push_back(sr->sprite);
            else if (auto* im = dynamic_cast<eng::UIImage*>(c.get())) {
                if (im->visible) want.push_back(im->sprite);
            } else if (auto* ps = dynamic_cast<eng::ParticleSystem*>(c.get())) want.push_back(ps->sprite);
            else if (auto* an = dynamic_cast<eng::Animator*>(c.get())) {
                std::vector<const eng::AnimationClip*> clips{an->idle};
                for (auto& st : an->states) clips.push_back(st.clip);
                for (auto* cl : clips)
                    if (cl)
                        for (auto* f : cl->frames) want.push_back(f);
            }
        }
    }

    // --- Fonts and glyphs ----------------------------------------------------------

    int LoadFont(const std::string& path) {
        if (auto it = fontByPath.find(path); it != fontByPath.end()) return it->second;
        auto f = std::make_unique<FontData>();
        if (ReadFile(path, f->bytes) &&
            stbtt_InitFont(&f->info, f->bytes.data(), stbtt_GetFontOffsetForIndex(f->bytes.data(), 0))) {
            stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
            f->ok = true;
        }
        int id = -1;
        if (f->ok) {
            fonts.push_back(std::move(f));
            id = static_cast<int>(fonts.size()) - 1;
        } else {
            Warn("cannot read font " + path);
        }
        fontByPath[path] = id;
        return id;
    }

    void FindDefaultFont() {
        std::vector<std::string> files;
        if (DIR* d = opendir((root + "/fonts").c_str())) {
            while (dirent* e = readdir(d)) {
                std::string n = e->d_name;
                std::string l = Lower(n);
                if (l.size() > 4 && (l.ends_with(".ttf") || l.ends_with(".otf"))) files.push_back(n);
            }
            closedir(d);
        }
        std::sort(files.begin(), files.end());
        auto display = [](const std::string& n) {
            std::string l = Lower(n);
            for (const char* k : {"lobster", "bebas", "display", "title", "poster", "black"})
                if (l.find(k) != std::string::npos) return true;
            return false;
        };
        std::stable_partition(files.begin(), files.end(), display);
        for (auto& f : files)
            if ((defaultFont = LoadFont(root + "/fonts/" + f)) >= 0) return;
        for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
            if ((defaultFont = LoadFont(p)) >= 0) return;
    }

    int FontFor(const eng::Font* f) {
        if (f && !f->path.empty()) {
            int id = LoadFont(f->path);
            if (id >= 0) return id;
        }
        return defaultFont;
    }

    // Baked pixel sizes step by about 4%, so growing text bakes a few sizes
    // and the shown size is never more than 2% off the baked one.
    static int Bucket(float px) { return static_cast<int>(std::lround(std::log(std::max(px, 4.f)) / std::log(1.04f))); }
    static float BucketPx(int b) { return std::pow(1.04f, static_cast<float>(b)); }

    const Glyph* GlyphFor(int fontId, int bucket, uint32_t cp) {
        uint64_t key = static_cast<uint64_t>(fontId) << 48 | static_cast<uint64_t>(bucket) << 32 | cp;
        if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
        if (glyphsFull) return nullptr;
        FontData& f = *fonts[fontId];
        Glyph g;
        g.index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
        float scale = stbtt_ScaleForPixelHeight(&f.info, BucketPx(bucket));
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&f.info, g.index, &adv, &lsb);
        g.advance = adv * scale;
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&f.info, g.index, scale, scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {
            stbrp_rect rect{};
            rect.w = w + 2, rect.h = h + 2;
            if (rect.w > glyphPage || rect.h > glyphPage || !stbrp_pack_rects(&glyphCtx, &rect, 1) || !rect.was_packed) {
                glyphsFull = true;  // cleared at the start of the next frame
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
            glBindTexture(GL_TEXTURE_2D, glyphTex);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.w, rect.h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            g.x0 = static_cast<float>(x0), g.y0 = static_cast<float>(y0);
            g.x1 = static_cast<float>(x1), g.y1 = static_cast<float>(y1);
            g.r.tex = glyphTex;
            g.r.u0 = static_cast<float>(rect.x + 1) / glyphPage;
            g.r.v0 = static_cast<float>(rect.y + 1) / glyphPage;
            g.r.u1 = static_cast<float>(rect.x + 1 + w) / glyphPage;
            g.r.v1 = static_cast<float>(rect.y + 1 + h) / glyphPage;
            g.r.ok = true;
            g.empty = false;
        }
        return &(glyphs[key] = g);
    }

    void MakeGlyphPage() {
        glyphNodes.resize(glyphPage);
        stbrp_init_target(&glyphCtx, glyphPage, glyphPage, glyphNodes.data(), glyphPage);
        glBindTexture(GL_TEXTURE_2D, glyphTex);
        // Every glyph is uploaded with a clear border, so the texels never
        // written are never sampled.
        // RGBA like the sprite pages: one shader variant serves both (a
        // software GL compiles one per texture format).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, glyphPage, glyphPage, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        SetSampling();
    }

    // A full glyph page starts again (twice as large, the first time).
    void ResetGlyphsIfFull() {
        if (!glyphsFull) return;
        glyphs.clear();
        if (glyphPage < kGlyphPageMax) glyphPage *= 2;
        MakeGlyphPage();
        glyphsFull = false;
    }

    // --- Geometry --------------------------------------------------------------------

    void Quad(GLuint tex, const eng::Vec2 p[4], float u0, float v0, float u1, float v1, uint32_t col,
              const Clip* clip, bool blend = true) {
        if ((col >> 24) == 0) return;
        // Corners in order: bottom-left, bottom-right, top-right, top-left.
        Vertex q[4] = {{p[0].x, p[0].y, u0, v1, col},
                       {p[1].x, p[1].y, u1, v1, col},
                       {p[2].x, p[2].y, u1, v0, col},
                       {p[3].x, p[3].y, u0, v0, col}};
        Vertex poly[16];
        int n = 4;
        Vertex* src = q;
        if (clip) {
            n = ClipPolygon(q, 4, *clip, poly);
            src = poly;
            if (n < 3) return;
        } else {
            // Skip what lies wholly off screen.
            float minx = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), maxx = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
            float miny = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), maxy = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
            if (maxx < 0 || maxy < 0 || minx > width || miny > height) return;
        }
        if (batches.empty() || batches.back().tex != tex || batches.back().blend != blend)
            batches.push_back({tex, blend, static_cast<int>(verts.size()), 0});
        for (int i = 1; i + 1 < n; ++i) {
            verts.push_back(src[0]);
            verts.push_back(src[i]);
            verts.push_back(src[i + 1]);
        }
        batches.back().count += (n - 2) * 3;
    }

    // A rectangle of `size` centred at the origin of `m` (world), in screen pixels.
    void WorldRect(const eng::Affine& m, eng::Vec2 size, eng::Vec2 out[4]) const {
        float hx = size.x * 0.5f, hy = size.y * 0.5f;
        eng::Vec2 c[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        for (int i = 0; i < 4; ++i) out[i] = ToScreen(m.Apply(c[i]));
    }

    void DrawSprite(const eng::Sprite* s, const eng::Vec2 p[4], eng::Color tint, const Clip* clip) {
        const Region* r = s ? &SpriteRegion(s) : nullptr;
        if (r && r->ok) {
            // Opaque pictures at full opacity need no blending (large
            // backgrounds are the costliest pixels of a software renderer).
            // The first frames blend everything: one pipeline state to set
            // up before the first picture shows.
            bool blend = !(r->opaque && tint.a >= 1.f && frames > kBlendOnlyFrames);
            Quad(r->tex, p, r->u0, r->v0, r->u1, r->v1, PackColor(tint), clip, blend);
        } else {
            // Stand-in for a picture that is not there: a translucent magenta card.
            eng::Color c = Mul(tint, {1.f, 0.2f, 0.8f, 0.55f});
            Quad(white.tex, p, white.u0, white.v0, white.u1, white.v1, PackColor(c), clip);
        }
    }

    // Lays out and draws text. `origin` is the anchor in screen pixels,
    // `px` the line height in pixels, `angle` the rotation in degrees,
    // `stretch` the x scale relative to y. Lines are centred vertically on
    // the origin; `align` places them horizontally around it.
    void DrawText(const std::string& text, const eng::Font* font, float px, eng::TextAlign align, eng::Vec2 origin,
                  float angle, float stretch, eng::Color color, eng::Color outline) {
        if (text.empty() || px < 1.f || (color.a <= 0 && outline.a <= 0)) return;
        int fid = FontFor(font);
        if (fid < 0) {
            Warn("no font to draw text with");
            return;
        }
        FontData& f = *fonts[fid];
        float shown = std::min(px, 400.f);
        int bucket = Bucket(shown);
        float bakedPx = BucketPx(bucket);
        float k = px / bakedPx;  // baked pixels to screen pixels
        float bakedScale = stbtt_ScaleForPixelHeight(&f.info, bakedPx);
        float ascent = f.ascent * bakedScale * k;
        Decode(text, cps);
        // Split into lines and measure them.
        struct Line {
            size_t from, to;
            float width;
        };
        std::vector<Line> lines;
        size_t start = 0;
        for (size_t i = 0; i <= cps.size(); ++i) {
            if (i == cps.size() || cps[i] == '\n') {
                float w = 0;
                int prev = 0;
                for (size_t j = start; j < i; ++j) {
                    const Glyph* g = GlyphFor(fid, bucket, cps[j]);
                    if (!g) continue;
                    if (prev) w += stbtt_GetGlyphKernAdvance(&f.info, prev, g->index) * bakedScale;
                    w += g->advance;
                    prev = g->index;
                }
                lines.push_back({start, i, w * k * stretch});
                start = i + 1;
            }
        }
        float rad = angle * 3.14159265358979f / 180.f;
        float cs = std::cos(rad), sn = std::sin(rad);
        bool upright = std::fabs(sn) < 1e-4f && cs > 0;
        float blockH = px * static_cast<float>(lines.size());
        float ol = outline.a > 0 ? std::max(1.f, px * 0.06f) : 0.f;
        uint32_t col = PackColor(color), ocol = PackColor(outline);
        auto place = [&](float lx, float ly) -> eng::Vec2 {
            return {origin.x + lx * cs - ly * sn, origin.y + lx * sn + ly * cs};
        };
        for (int pass = ol > 0 ? 0 : 1; pass < 2; ++pass) {
            for (size_t li = 0; li < lines.size(); ++li) {
                const Line& L = lines[li];
                float x = align == eng::TextAlign::Left ? 0.f : align == eng::TextAlign::Right ? -L.width : -L.width * 0.5f;
                float baseline = blockH * 0.5f - px * static_cast<float>(li) - ascent;
                if (upright) {  // land on whole pixels: crisp text
                    float ox = origin.x + x, oy = origin.y + baseline;
                    x += std::round(ox) - ox;
                    baseline += std::round(oy) - oy;
                }
                int prev = 0;
                for (size_t j = L.from; j < L.to; ++j) {
                    const Glyph* g = GlyphFor(fid, bucket, cps[j]);
                    if (!g) continue;
                    if (prev) x += stbtt_GetGlyphKernAdvance(&f.info, prev, g->index) * bakedScale * k * stretch;
                    prev = g->index;
                    if (!g->empty) {
                        float gx0 = x + g->x0 * k * stretch, gx1 = x + g->x1 * k * stretch;
                        float gy1 = baseline - g->y0 * k, gy0 = baseline - g->y1 * k;  // y up
                        auto emit = [&](float dx, float dy, uint32_t c) {
                            eng::Vec2 p[4] = {place(gx0 + dx, gy0 + dy), place(gx1 + dx, gy0 + dy),
                                              place(gx1 + dx, gy1 + dy), place(gx0 + dx, gy1 + dy)};
                            Quad(g->r.tex, p, g->r.u0, g->r.v0, g->r.u1, g->r.v1, c, nullptr);
                        };
                        if (pass == 0) {
                            for (int a = 0; a < 8; ++a) {
                                float t = a * 3.14159265358979f / 4.f;
                                emit(std::cos(t) * ol, std::sin(t) * ol, ocol);
                            }
                        } else {
                            emit(0, 0, col);
                        }
                    }
                    x += g->advance * k * stretch;
                }
            }
        }
    }

    void DrawParticles(const eng::ParticleSystem& ps, double now) {
        float t = static_cast<float>(now - ps.startTime);
        float life = std::max(ps.startLifetime, 1e-3f);
        if (t < 0 || t > life) return;
        const eng::GameObject& o = ps.gameObject();
        eng::Vec3 c = o.position();
        eng::Vec3 sc = o.lossyScale();
        float scale = std::max(std::fabs(sc.x), std::fabs(sc.y));
        uint64_t seed = Mix(ps.uid());
        for (int i = 0; i < ps.count; ++i) {
            uint64_t h = Mix(seed + static_cast<uint64_t>(i));
            float ang = Unit(h) * 6.2831853f;
            float spd = ps.startSpeed * (0.45f + 0.55f * Unit(Mix(h)));
            float own = life * (0.6f + 0.4f * Unit(Mix(h + 1)));  // each particle lives a little differently
            if (t > own) continue;
            float f = t / own;
            eng::Vec2 w{c.x + std::cos(ang) * spd * t * scale, c.y + (std::sin(ang) * spd * t - 0.5f * ps.gravity * t * t) * scale};
            float size = ps.startSize * scale * (1.f - 0.5f * f);
            float spin = Unit(Mix(h + 2)) * 360.f + t * 180.f;
            eng::Affine m = eng::Affine::Make({w.x, w.y, 0}, spin, {1, 1, 1});
            eng::Vec2 p[4];
            WorldRect(m, {size, size}, p);
            eng::Color col = ps.color;
            col.a *= f < 0.7f ? 1.f : (1.f - f) / 0.3f;
            if (ps.sprite && !ps.sprite->missing) {
                DrawSprite(ps.sprite, p, col, nullptr);
            } else {
                Quad(dot.tex, p, dot.u0, dot.v0, dot.u1, dot.v1, PackColor(col), nullptr);
            }
        }
    }

    struct Item {
        float z;
        int sorting;
        uint64_t order;
        int seq;  // component order within the object
        eng::Component* c;
    };
    std::vector<Item> items;

    void Build(eng::Engine& e, int w, int h) {
        engine = &e;
        width = w, height = h;
        verts.clear();
        batches.clear();
        ResetGlyphsIfFull();
        eng::Scene& scene = e.scene();
        eng::Camera* cam = scene.mainCamera();
        clear = cam ? cam->background : eng::Color{0, 0, 0, 1};
        if (cam) {
            ViewRect v = CameraView(*cam, w, h);
            camX = (v.left + v.right) * 0.5f, camY = (v.bottom + v.top) * 0.5f;
            unit = (v.top - v.bottom) / std::max(1, h);
        } else {
            camX = camY = 0;
            unit = 10.f / std::max(1, h);
        }
        nowWorld = 1.f / unit;
        nowUi = e.uiScale();
        if (TooCoarse()) DropAll();
        clock = e.time();
        if (e.sceneLoads() != seenLoads) {
            // A new scene: load what it shows from the start in one go, so
            // its frames never wait for files one by one.
            seenLoads = e.sceneLoads();
            std::vector<const eng::Sprite*> want;
            for (auto& o : scene.objects())
                if (!o->IsTemplate() && !o->IsDestroyed() && o->activeInHierarchy()) SpritesOf(*o, want);
            Ensure(want);
            prefetched.clear();  // what the scene no longer shows
            prefetched.shrink_to_fit();
        }
        if (++frames % 60 == 0) Evict();
        double now = e.time();

        // World: far to near, then sorting order, then creation order.
        items.clear();
        std::vector<eng::GameObject*> ui;
        for (auto& op : scene.objects()) {
            eng::GameObject& o = *op;
            if (o.IsTemplate() || o.IsDestroyed() || !o.activeInHierarchy()) continue;
            if (o.Get<eng::UIRect>()) {
                ui.push_back(&o);
                continue;
            }
            int seq = 0;
            for (auto& cp : o.components()) {
                eng::Component* c = cp.get();
                ++seq;
                if (auto* sr = dynamic_cast<eng::SpriteRenderer*>(c)) {
                    if (!sr->visible || !sr->enabled) continue;
                    items.push_back({o.WorldMatrix().z, sr->sortingOrder, o.order(), seq, c});
                } else if (auto* tm = dynamic_cast<eng::TextMesh*>(c)) {
                    if (!tm->visible || !tm->enabled || tm->text.empty()) continue;
                    items.push_back({o.WorldMatrix().z, tm->sortingOrder, o.order(), seq, c});
                } else if (auto* ps = dynamic_cast<eng::ParticleSystem*>(c)) {
                    if (!ps->enabled || !ps->started()) continue;
                    items.push_back({o.WorldMatrix().z, 0, o.order(), seq, c});
                }
            }
        }
        // Whatever appeared since the last frame loads together.
        std::vector<const eng::Sprite*> want;
        for (const Item& it : items) {
            if (auto* sr = dynamic_cast<eng::SpriteRenderer*>(it.c)) {
                if (!sr->sprite || !regions.count(sr->sprite->name))
                    SpritesOf(it.c->gameObject(), want);  // with its animation frames
            } else if (auto* ps = dynamic_cast<eng::ParticleSystem*>(it.c)) {
                want.push_back(ps->sprite);
            }
        }
        for (auto* o : ui)
            if (auto* im = o->Get<eng::UIImage>()) want.push_back(im->sprite);
        Ensure(want, true);
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.z != b.z) return a.z > b.z;
            if (a.sorting != b.sorting) return a.sorting < b.sorting;
            if (a.order != b.order) return a.order < b.order;
            return a.seq < b.seq;
        });
        for (const Item& it : items) {
            eng::GameObject& o = it.c->gameObject();
            if (auto* sr = dynamic_cast<eng::SpriteRenderer*>(it.c)) {
                eng::Vec2 p[4];
                WorldRect(o.WorldMatrix(), sr->WorldSize(), p);
                Clip clip, *cp = nullptr;
                // "Masker" and any other clipping material: a window around clipTo.
                if (sr->material && sr->material->clipTo && sr->material->clipSize.x > 0) {
                    eng::Vec3 cc = sr->material->clipTo->position();
                    eng::Vec2 half = sr->material->clipSize * 0.5f;
                    eng::Vec2 a = ToScreen({cc.x - half.x, cc.y - half.y}), b = ToScreen({cc.x + half.x, cc.y + half.y});
                    clip = {a.x, a.y, b.x, b.y};
                    cp = &clip;
                }
                DrawSprite(sr->sprite, p, sr->color, cp);
            } else if (auto* tm = dynamic_cast<eng::TextMesh*>(it.c)) {
                eng::Vec3 ls = o.lossyScale();
                float sy = std::fabs(ls.y) > 1e-6f ? ls.y : 1e-6f;
                DrawText(tm->text, tm->font, tm->size * std::fabs(sy) * ppu(), tm->align, ToScreen(o.position().xy()),
                         o.rotationZ(), ls.x / sy, tm->color, tm->outline);
            } else if (auto* ps = dynamic_cast<eng::ParticleSystem*>(it.c)) {
                DrawParticles(*ps, now);
            }
        }

        // UI, in creation order.
        std::sort(ui.begin(), ui.end(), [](auto* a, auto* b) { return a->order() < b->order(); });
        float uiScale = e.uiScale();
        for (eng::GameObject* o : ui) {
            eng::Vec2 c, s;
            if (!e.UiRectOf(*o, c, s)) continue;
            float rot = o->rotationZ();
            for (auto& cp : o->components()) {
                if (auto* im = dynamic_cast<eng::UIImage*>(cp.get())) {
                    if (!im->visible || !im->enabled || !im->sprite) continue;
                    eng::Affine m = eng::Affine::Make({c.x, c.y, 0}, rot, {1, 1, 1});
                    eng::Vec2 p[4];
                    float hx = s.x * 0.5f, hy = s.y * 0.5f;
                    eng::Vec2 k[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
                    for (int i = 0; i < 4; ++i) p[i] = m.Apply(k[i]);
                    DrawSprite(im->sprite, p, im->color, nullptr);
                } else if (auto* tl = dynamic_cast<eng::TextLabel*>(cp.get())) {
                    if (!tl->visible || !tl->enabled || tl->text.empty()) continue;
                    eng::Vec3 ls = o->lossyScale();
                    float px = tl->fontSize * uiScale * std::fabs(ls.y);
                    eng::Vec2 at = c;
                    if (tl->align == eng::TextAlign::Left) at.x -= s.x * 0.5f;
                    if (tl->align == eng::TextAlign::Right) at.x += s.x * 0.5f;
                    float sy = std::fabs(ls.y) > 1e-6f ? std::fabs(ls.y) : 1e-6f;
                    DrawText(tl->text, tl->font, px, tl->align, at, rot, std::fabs(ls.x) / sy, tl->color, tl->outline);
                }
            }
        }
    }

    uint64_t Hash() const {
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

    // The rectangle (screen pixels) in which this frame differs from the
    // last drawn one; false when the whole screen must be drawn.
    bool Damage(Clip& d) const {
        if (!havePrev || prevW != width || prevH != height || !(prevClear == clear) ||
            prevBatches.size() != batches.size() || prevVerts.size() != verts.size())
            return false;
        for (size_t i = 0; i < batches.size(); ++i) {
            const Batch &a = batches[i], &b = prevBatches[i];
            if (a.tex != b.tex || a.blend != b.blend || a.first != b.first || a.count != b.count) return false;
        }
        bool any = false;
        d = {1e9f, 1e9f, -1e9f, -1e9f};
        for (size_t t = 0; t + 2 < verts.size(); t += 3) {
            if (std::memcmp(&verts[t], &prevVerts[t], 3 * sizeof(Vertex)) == 0) continue;
            any = true;
            for (size_t k = t; k < t + 3; ++k)
                for (const Vertex* v : {&verts[k], &prevVerts[k]}) {
                    d.x0 = std::min(d.x0, v->x), d.y0 = std::min(d.y0, v->y);
                    d.x1 = std::max(d.x1, v->x), d.y1 = std::max(d.y1, v->y);
                }
        }
        if (!any) {
            d = {0, 0, 0, 0};
            return true;
        }
        // Whole pixels, a little wider for filtering; a large change is drawn whole.
        d.x0 = std::max(0.f, std::floor(d.x0) - 2), d.y0 = std::max(0.f, std::floor(d.y0) - 2);
        d.x1 = std::min(static_cast<float>(width), std::ceil(d.x1) + 2);
        d.y1 = std::min(static_cast<float>(height), std::ceil(d.y1) + 2);
        if (d.x1 <= d.x0 || d.y1 <= d.y0) {
            d = {0, 0, 0, 0};
            return true;
        }
        return (d.x1 - d.x0) * (d.y1 - d.y0) < 0.6f * static_cast<float>(width) * height;
    }

    void KeepAsPrevious() {
        prevVerts = verts;
        prevBatches = batches;
        prevClear = clear;
        prevW = width, prevH = height;
        havePrev = true;
    }

    void Render(const Clip* damage = nullptr) {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        if (damage) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(damage->x0), static_cast<GLint>(damage->y0),
                      static_cast<GLsizei>(damage->x1 - damage->x0), static_cast<GLsizei>(damage->y1 - damage->y0));
            lastDamage = (damage->x1 - damage->x0) * (damage->y1 - damage->y0) / (static_cast<double>(width) * height);
        } else {
            glDisable(GL_SCISSOR_TEST);
            lastDamage = 1;
        }
        glClearColor(clear.r, clear.g, clear.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        lastDrawCalls = 0;
        if (verts.empty()) return;
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        bool blending = false;
        glDisable(GL_BLEND);
        glUseProgram(program);
        glUniform2f(uScale, 2.f / std::max(1, width), 2.f / std::max(1, height));
        glUniform1i(uTex, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(aPos);
        glEnableVertexAttribArray(aUv);
        glEnableVertexAttribArray(aCol);
        glVertexAttribPointer(aPos, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(aUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(aCol, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
        for (auto& b : batches) {
            if (b.blend != blending) {
                blending = b.blend;
                if (blending) glEnable(GL_BLEND);
                else glDisable(GL_BLEND);
            }
            glBindTexture(GL_TEXTURE_2D, b.tex);
            glDrawArrays(GL_TRIANGLES, b.first, b.count);
            ++lastDrawCalls;
        }
        glDisable(GL_SCISSOR_TEST);
    }
};

// ---------------------------------------------------------------------------

ViewRect CameraView(const eng::Camera& cam, int w, int h) {
    float hh;
    if (cam.pixelWidth() == w && cam.pixelHeight() == h) {
        hh = cam.ViewHalfHeight();
    } else {
        float aspect = static_cast<float>(w) / std::max(1, h);
        hh = cam.orthographicSize;
        if (cam.fitWidth > 0) hh = std::max(hh, cam.fitWidth / (2.f * aspect));
    }
    float hw = hh * static_cast<float>(w) / std::max(1, h);
    eng::Vec3 c = cam.gameObject().position();
    return {c.x - hw, c.x + hw, c.y - hh, c.y + hh};
}

Renderer::Renderer() = default;
Renderer::~Renderer() {
    if (!impl_) return;
    impl_->TakePrefetched();
    if (!impl_->program) return;
    for (auto& [tex, p] : impl_->pages) glDeleteTextures(1, &tex);
    if (impl_->glyphTex) glDeleteTextures(1, &impl_->glyphTex);
    if (impl_->vbo) glDeleteBuffers(1, &impl_->vbo);
    if (impl_->program) glDeleteProgram(impl_->program);
}

void Renderer::Prefetch(eng::Engine& e, const std::string& assetRoot) {
    if (!impl_) impl_ = std::make_unique<Impl>();
    Impl& m = *impl_;
    m.TakePrefetched();
    m.root = assetRoot;
    std::vector<const eng::Sprite*> want;
    for (auto& o : e.scene().objects())
        if (!o->IsTemplate() && !o->IsDestroyed() && o->activeInHierarchy()) Impl::SpritesOf(*o, want);
    std::unordered_set<std::string> named;
    m.prefetched.clear();
    // Sized for the screen the engine has now (the window's size, which is
    // its drawable's unless the screen is high-density; if it is, the
    // pictures load again at the first frame).
    if (eng::Camera* cam = e.scene().mainCamera()) {
        ViewRect v = CameraView(*cam, e.width(), e.height());
        m.nowWorld = static_cast<float>(e.height()) / std::max(1e-3f, v.top - v.bottom);
    }
    m.nowUi = e.uiScale();
    for (auto* s : want)
        if (s && !s->missing && named.insert(s->name).second) {
            m.prefetched.emplace_back();
            m.prefetched.back().name = s->name;
            m.SetTarget(*s, m.prefetched.back());
        }
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // Its own copy of the folder: Init sets m.root again while this decodes.
    m.prefetcher = std::thread([&m, root = m.root] { DecodeAll(root, m.prefetched); });
#else
    DecodeAll(m.root, m.prefetched);
#endif
}

bool Renderer::Init(const std::string& assetRoot) {
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->root = assetRoot;
    if (!impl_->InitGl()) {
        impl_->TakePrefetched();
        impl_.reset();
        return false;
    }
    impl_->FindDefaultFont();
    if (impl_->defaultFont < 0) std::fprintf(stderr, "RENDER: no font found; text is not drawn\n");
    return true;
}

void Renderer::Draw(eng::Engine& e, int w, int h) {
    if (!impl_ || !impl_->program) return;
    Impl& m = *impl_;
    m.Build(e, w, h);
    uint64_t hash = m.Hash();
    if (m.skipUnchanged && !m.force && m.haveLast && hash == m.lastHash) {
        m.drew = false;
        return;
    }
    Clip damage;
    bool partial = m.preserved && !m.force && m.Damage(damage);
    if (partial && damage.x1 <= damage.x0) {
        // Nothing differs where it shows (e.g. only off-screen parts moved).
        m.drew = false;
        m.lastHash = hash;
        m.KeepAsPrevious();
        return;
    }
    m.Render(partial ? &damage : nullptr);
    if (m.preserved) m.KeepAsPrevious();
    ++m.drawnFrames;
    m.lastHash = hash;
    m.haveLast = true;
    m.force = false;
    m.drew = true;
}

bool Renderer::ReadPixels(int w, int h, std::vector<unsigned char>& rgba) {
    if (!impl_ || !impl_->program || w <= 0 || h <= 0) return false;
    impl_->Render();  // the back buffer may hold an older frame after a skipped one
    if (impl_->preserved) impl_->KeepAsPrevious();  // it holds this frame, whole, now
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows run bottom-up; images run top-down.
    std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h / 2; ++y) {
        unsigned char* a = &rgba[static_cast<size_t>(y) * w * 4];
        unsigned char* b = &rgba[static_cast<size_t>(h - 1 - y) * w * 4];
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool Renderer::drewLastFrame() const { return impl_ && impl_->drew; }
void Renderer::SetSkipUnchanged(bool skip) {
    if (impl_) impl_->skipUnchanged = skip;
}
void Renderer::SetPreservedBackBuffer(bool kept) {
    if (!impl_) return;
    impl_->preserved = kept;
    impl_->havePrev = false;
}
void Renderer::ForceRedraw() {
    if (impl_) impl_->force = true;
}
Renderer::Stats Renderer::stats() const {
    Stats s;
    if (!impl_) return s;
    s.drawCalls = impl_->lastDrawCalls;
    s.quads = static_cast<int>(impl_->verts.size() / 6);
    s.pages = static_cast<int>(impl_->pages.size());
    s.redrawn = impl_->lastDamage;
    s.textureBytes = impl_->textureBytes + static_cast<size_t>(impl_->glyphPage) * impl_->glyphPage * 4;
    return s;
}

}  // namespace gfx
