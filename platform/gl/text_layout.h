// Text layout: UTF-8 lines measured with the font's advances and kerning,
// aligned around an anchor, optionally outlined, rotated and stretched, and
// emitted as glyph quads.
#pragma once

#include <string>
#include <vector>

#include "draw_list.h"
#include "glyph_cache.h"

namespace gfx {

// UTF-8 to code points; bad bytes become U+FFFD.
void DecodeUtf8(const std::string& s, std::vector<uint32_t>& out);

class TextLayout {
public:
    TextLayout(GlyphCache& glyphs, RenderLog& log) : glyphs_(glyphs), log_(log) {}
    // `origin` is the anchor in screen pixels, `px` the line height in
    // pixels, `angle` the rotation in degrees, `stretch` the x scale
    // relative to y. Lines are centred vertically on the origin; `align`
    // places them horizontally around it.
    void Draw(DrawList& out, const std::string& text, const eng::Font* font, float px, eng::TextAlign align,
              eng::Vec2 origin, float angle, float stretch, eng::Color color, eng::Color outline);

private:
    GlyphCache& glyphs_;
    RenderLog& log_;
    std::vector<uint32_t> cps_;
};

}  // namespace gfx
