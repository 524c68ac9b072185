// The stb libraries for the browser build: the same as platform/stb, with
// JPEG decoding as well, since the web build ships its large opaque pictures
// as JPEG to keep the first download small (tools/web_assets.py). stb_image
// tells the formats apart by their bytes, not by the file's name.
#define STBI_ONLY_JPEG
#include "../stb/stb_impl.cpp"
