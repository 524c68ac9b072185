// Decoding the sprite pictures: PNG to premultiplied RGBA, scaled down to
// what fits an atlas page and to the size the picture is shown at, with a
// border of repeated edge texels, ready to go onto a page.
#pragma once

#include <string>
#include <vector>

namespace gfx {

constexpr int kPage = 2048;  // sprite atlas page size
constexpr int kPad = 2;      // texels of extruded border around each sprite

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
void Extrude(Image& img);

// Decodes the PNG at `path` into `img` (which holds its targets); on
// failure img.ok stays false and img.error says why.
void DecodePng(const std::string& path, Image& img);

// Decodes root/sprites/<name>.png for each picture, several at once (on up
// to four threads natively; one by one on a web build without threads).
void DecodeAll(const std::string& root, std::vector<Image>& imgs);

// The renderer's own pictures: a white block (fills, stand-ins) and a soft
// dot (particles without a sprite), named " white" and " dot".
std::vector<Image> BuiltInImages();

}  // namespace gfx
