/*
 * Turns PNG files into premultiplied, bordered RGBA pictures, and makes two small pictures in
 * code. DecodeAll shares the list out among threads, and DecodePng takes one picture through load,
 * premultiply, scale and Extrude. Results and errors are written into the Image itself, so threads
 * working on different pictures share only the index counter. The built-in pictures skip decoding
 * but end in the same Extrude step.
 */
#include "image_decode.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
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

namespace gfx {

// Needs w and h of at least 1 and tightly packed px. img.w and img.h keep the picture's own size
// while px grows, so a second call would read the rows at the wrong stride.
void Extrude(Image& img) {
    const int w = img.w, h = img.h, pw = w + 2 * kPad, ph = h + 2 * kPad;
    std::vector<unsigned char> out(static_cast<size_t>(pw) * ph * 4);
    const unsigned char* src = img.px.data();
    for (int y = 0; y < ph; ++y) {
        // Clamping repeats the outer rows: for h = 8, y 0 to 2 read row 0 and y 9 to 11 read row
        // 7.
        const unsigned char* row = src + static_cast<size_t>(std::clamp(y - kPad, 0, h - 1)) * w * 4;
        unsigned char* dst = &out[static_cast<size_t>(y) * pw * 4];
        for (ptrdiff_t x = 0; x < kPad; ++x) {
            std::memcpy(dst + x * 4, row, 4);
            std::memcpy(dst + (kPad + w + x) * 4, row + (w - 1) * ptrdiff_t{4}, 4);
        }
        std::memcpy(dst + ptrdiff_t{kPad} * 4, row, static_cast<size_t>(w) * 4);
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
            // Adding 127 rounds to nearest: 100 at alpha 128 gives 12927 / 255 = 50. This comes
            // before scaling, so the colour of transparent texels does not bleed into the edges.
            for (int k = 0; k < 3; ++k) px[i * 4 + k] = static_cast<unsigned char>((px[i * 4 + k] * a + 127) / 255);
        }
    }
    // The size it is kept at: what fits a page, and no more than it is
    // ever shown at on this screen (less memory, less texture fetching).
    int nw = w, nh = h;
    constexpr int kFit = kPage - 2 * kPad;
    // One factor for both sides keeps the shape: 4088 x 1000 becomes 2044 x 500. The lower clamp
    // keeps a very thin picture from losing its last row or column.
    if (w > kFit || h > kFit) {
        float k = std::min(static_cast<float>(kFit) / w, static_cast<float>(kFit) / h);
        nw = std::clamp(static_cast<int>(w * k), 1, kFit), nh = std::clamp(static_cast<int>(h * k), 1, kFit);
    }
    // Both sides must exceed the target by more than 15%, so a small gain does not cost a
    // resample. The larger ratio keeps both sides covered: 400 x 200 for a 100 x 100 target uses
    // 0.5 and becomes 200 x 100.
    if (img.targetW > 0 && img.targetH > 0 && nw > img.targetW * 1.15f && nh > img.targetH * 1.15f) {
        float k = std::max(img.targetW / w, img.targetH / h);
        nw = std::min(nw, std::max(1, static_cast<int>(std::ceil(w * k))));
        nh = std::min(nh, std::max(1, static_cast<int>(std::ceil(h * k))));
        img.reduced = true;
    }
    img.opaque = opaque;
    if (nw != w || nh != h) {
        img.px.resize(static_cast<size_t>(nw) * nh * 4);
        if (!stbir_resize_uint8(px, w, h, 0, img.px.data(), nw, nh, 0, 4)) {
            stbi_image_free(px);
            img.px.clear();
            img.reduced = false;
            img.error = "cannot scale it down";
            return;
        }
        w = nw, h = nh;
    } else {
        img.px.assign(px, px + count * 4);
    }
    stbi_image_free(px);
    // Extrude reads its dimensions from the image, so the final size must be stored before the
    // call.
    img.w = w, img.h = h;
    img.ok = true;
    Extrude(img);
}

void DecodeAll(const std::string& root, std::vector<Image>& imgs) {
    auto one = [&](Image& img) { DecodePng(root + "/sprites/" + img.name + ".png", img); };
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    if (imgs.size() > 1) {
        // Each thread takes the next index atomically, so no picture is decoded twice and a slow
        // one does not hold up the rest. hardware_concurrency may return 0, hence the minimum of
        // one thread.
        std::atomic<size_t> next{0};
        unsigned n =
            std::min<unsigned>(static_cast<unsigned>(imgs.size()), std::max(1u, std::thread::hardware_concurrency()));
        n = std::min(n, 4u);
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < n; ++t)
            pool.emplace_back([&] {
                for (size_t i; (i = next++) < imgs.size();) one(imgs[i]);
            });
        // The threads use `next`, `one` and `imgs` by reference, so they must finish before this
        // returns.
        for (auto& t : pool) t.join();
        return;
    }
#endif
    for (auto& img : imgs) one(img);
}

std::vector<Image> BuiltInImages() {
    std::vector<Image> builtIn(2);
    builtIn[0].name = " white";
    builtIn[0].w = builtIn[0].h = 8;
    builtIn[0].px.assign(size_t{8} * 8 * 4, 255);
    const int d = 32;
    builtIn[1].name = " dot";
    builtIn[1].w = builtIn[1].h = d;
    builtIn[1].px.resize(size_t{d} * d * 4);
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            float dx = (x + 0.5f) / d * 2 - 1, dy = (y + 0.5f) / d * 2 - 1;
            float a = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            // Smoothstep flattens the falloff at the centre and the rim: three quarters of the way
            // out, 0.25 becomes 0.156, stored as 40. The same value in all four channels is
            // premultiplied white.
            a = a * a * (3 - 2 * a);
            auto v = static_cast<unsigned char>(std::lround(a * 255));
            for (int k = 0; k < 4; ++k) builtIn[1].px[(y * d + x) * 4 + k] = v;
        }
    for (auto& img : builtIn) {
        img.ok = true;
        Extrude(img);
    }
    return builtIn;
}

}  // namespace gfx
