/*
 * Lays out UTF-8 text as textured quads in a draw list. Draw decodes the string into code points,
 * splits it at newlines and measures the lines, then walks them again to place glyphs, first for
 * the outline and then for the fill. Both walks fetch glyphs from the cache at the same baked
 * size, so the measured widths match what is drawn. Positions are worked out around the origin
 * with y up, and rotated last.
 */
#include "text_layout.h"

#include <algorithm>
#include <cmath>

namespace gfx {

// `n` is the number of continuation bytes after the lead byte, or -1 for a byte that cannot lead.
// C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
void DecodeUtf8(const std::string& s, std::vector<uint32_t>& out) {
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
        // Catches a sequence cut off by the end of the string; the (n == 0) term keeps a final
        // ASCII byte from being rejected.
        bool bad = n < 0 || i + n >= s.size() + (n == 0);
        for (int k = 1; !bad && k <= n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) bad = true;
            cp = cp << 6 | (d & 0x3F);
        }
        // Skipping a single byte lets decoding pick up again at the next valid lead byte, so a
        // cut-off E2 82 yields two replacement characters.
        if (bad) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n + 1;
    }
}

void TextLayout::Draw(DrawList& out, const std::string& text, const eng::Font* font, float px, eng::TextAlign align,
                      eng::Vec2 origin, float angle, float stretch, eng::Color color, eng::Color outline) {
    if (text.empty() || px < 1.f || (color.a <= 0 && outline.a <= 0)) return;
    int fid = glyphs_.FontFor(font);
    if (fid < 0) {
        log_.Warn("no font to draw text with");
        return;
    }
    FontData& f = glyphs_.font(fid);
    // Above 400 px the glyphs are enlarged instead of baked bigger, to spare the page: 800 px text
    // uses the 403.7 px bucket with k of about 1.98.
    float shown = std::min(px, 400.f);
    int bucket = GlyphCache::Bucket(shown);
    float bakedPx = GlyphCache::BucketPx(bucket);
    float k = px / bakedPx;  // baked pixels to screen pixels
    float bakedScale = stbtt_ScaleForPixelHeight(&f.info, bakedPx);
    float ascent = f.ascent * bakedScale * k;
    DecodeUtf8(text, cps_);
    const auto& cps = cps_;
    // Split into lines and measure them.
    struct Line {
        size_t from, to;
        float width;
    };
    std::vector<Line> lines;
    size_t start = 0;
    // Runs one step past the end so the last line is closed too; "a\n" gives two lines, the second
    // empty.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == '\n') {
            float w = 0;
            int prev = 0;
            for (size_t j = start; j < i; ++j) {
                const Glyph* g = glyphs_.GlyphFor(fid, bucket, cps[j]);
                // A glyph that cannot be had now is skipped here and in the drawing loop alike, so
                // the line closes up and stays aligned.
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
    // The cosine test keeps text turned by 180 degrees out, whose sine is also near zero.
    bool upright = std::fabs(sn) < 1e-4f && cs > 0;
    float blockH = px * static_cast<float>(lines.size());
    float ol = outline.a > 0 ? std::max(1.f, px * 0.06f) : 0.f;
    uint32_t col = PackColor(color), ocol = PackColor(outline);
    auto place = [&](float lx, float ly) -> eng::Vec2 {
        return {origin.x + lx * cs - ly * sn, origin.y + lx * sn + ly * cs};
    };
    // The outlines of all lines go down before any fill, so no outline covers a neighbouring
    // letter. Without an outline the loop starts at the fill pass.
    for (int pass = ol > 0 ? 0 : 1; pass < 2; ++pass) {
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line& L = lines[li];
            float x = align == eng::TextAlign::Left ? 0.f : align == eng::TextAlign::Right ? -L.width : -L.width * 0.5f;
            // The block is centred on the origin vertically: two lines at 20 px have their tops at
            // +20 and 0, and each baseline lies one ascent below its top.
            float baseline = blockH * 0.5f - px * static_cast<float>(li) - ascent;
            if (upright) {  // land on whole pixels: crisp text
                float ox = origin.x + x, oy = origin.y + baseline;
                x += std::round(ox) - ox;
                baseline += std::round(oy) - oy;
            }
            int prev = 0;
            for (size_t j = L.from; j < L.to; ++j) {
                const Glyph* g = glyphs_.GlyphFor(fid, bucket, cps[j]);
                if (!g) continue;
                if (prev) x += stbtt_GetGlyphKernAdvance(&f.info, prev, g->index) * bakedScale * k * stretch;
                prev = g->index;
                if (!g->empty) {
                    float gx0 = x + g->x0 * k * stretch, gx1 = x + g->x1 * k * stretch;
                    // The glyph box is y down from the baseline, so its negative y0 becomes the
                    // upper edge here.
                    float gy1 = baseline - g->y0 * k, gy0 = baseline - g->y1 * k;  // y up
                    auto emit = [&](float dx, float dy, uint32_t c) {
                        eng::Vec2 p[4] = {place(gx0 + dx, gy0 + dy), place(gx1 + dx, gy0 + dy),
                                          place(gx1 + dx, gy1 + dy), place(gx0 + dx, gy1 + dy)};
                        out.Quad(g->r.tex, p, g->r.u0, g->r.v0, g->r.u1, g->r.v1, c, nullptr);
                    };
                    if (pass == 0) {
                        // Eight copies, 45 degrees apart on a circle of radius `ol`, make up the
                        // outline.
                        for (int a = 0; a < 8; ++a) {
                            float t = a * 3.14159265358979f / 4.f;
                            emit(std::cos(t) * ol, std::sin(t) * ol, ocol);
                        }
                    } else {
                        emit(0, 0, col);
                    }
                }
                // Advances for empty glyphs too, which is what gives a space its width.
                x += g->advance * k * stretch;
            }
        }
    }
}

}  // namespace gfx
