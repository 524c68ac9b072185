#include "assets.h"

#include <sys/stat.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace eng {

namespace {
bool Exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// The length of an Ogg Vorbis file from its container alone: the sample
// rate in the first page, the granule position of the last page. Opening
// the decoder for this costs a millisecond per clip at start-up; this costs
// microseconds. False when the file does not look like Ogg Vorbis.
bool OggVorbisSeconds(const std::string& path, float& seconds) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    unsigned char head[64] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // 58 bytes is the smallest first page: a 27-byte header, one segment entry and the 30-byte
    // identification packet.
    if (in.gcount() < 58 || std::memcmp(head, "OggS", 4) != 0) return false;
    // The segment table follows the fixed header and its length is in byte 26. With one entry the
    // packet starts at 28 and its sample rate at 40.
    size_t at = 27 + head[26];
    if (at + 16 > static_cast<size_t>(in.gcount()) || head[at] != 1 || std::memcmp(head + at + 1, "vorbis", 6) != 0)
        return false;
    auto le32 = [](const unsigned char* b) {
        return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
    };
    uint32_t rate = le32(head + at + 12);
    if (rate == 0) return false;
    // A file shorter than the 64-byte buffer leaves the stream in a failed state, and the seeks
    // below would then do nothing.
    in.clear();
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // An Ogg page is at most 27 + 255 + 255 * 255 = 65307 bytes, so 64 KiB holds the last one
    // whole.
    std::streamoff from = std::max<std::streamoff>(0, size - 65536);
    std::vector<unsigned char> tail(static_cast<size_t>(size - from));
    in.seekg(from);
    in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    if (in.gcount() != static_cast<std::streamsize>(tail.size())) return false;
    // Runs backwards so that the last page wins. The first position tried leaves room for a header
    // and one segment entry, which keeps the reads below inside the buffer.
    for (size_t i = tail.size() >= 27 ? tail.size() - 27 : 0; i-- > 0;) {
        if (std::memcmp(&tail[i], "OggS", 4) != 0 || tail[i + 4] != 0) continue;
        uint64_t granule = 0;
        for (int k = 7; k >= 0; --k) granule = granule << 8 | tail[i + 6 + k];
        if (granule == ~0ull) continue;  // a page on which no packet ends
        // The granule position counts samples per channel: 88200 at a rate of 44100 gives 2
        // seconds.
        seconds = static_cast<float>(static_cast<double>(granule) / rate);
        return true;
    }
    return false;
}
}  // namespace

// The environment variable wins without a check that its folder exists. For "bin/game" the folders
// tried are bin/assets, bin/../assets, assets and bin/../../assets; a name without a slash starts
// from the current folder.
std::string FindAssetRoot(const char* argv0) {
    if (const char* env = std::getenv("REELMATCH_ASSETS"); env && *env) return env;
    std::string exe = argv0 ? argv0 : "";
    std::string dir = exe.find('/') != std::string::npos ? exe.substr(0, exe.rfind('/')) : ".";
    for (const std::string& c : {dir + "/assets", dir + "/../assets", std::string("assets"), dir + "/../../assets"})
        if (Exists(c + "/sprites/manifest.txt") || Exists(c + "/sounds")) return c;
    return "assets";
}

// Pointers from sprite() point into the map cleared here, so they end with this call. The next
// sprite() call reads the manifest under the new root.
void Assets::SetRoot(const std::string& root) {
    root_ = root;
    manifestLoaded_ = false;
    sprites_.clear();
}

void Assets::Missing(const std::string& what) {
    missing_.push_back(what);
    if (log_) log_("ASSETS: missing " + what + " (a stand-in is used)");
}

void Assets::LoadManifest() {
    // Set before the file is opened, so an absent manifest is tried and logged once, not at each
    // lookup.
    manifestLoaded_ = true;
    std::ifstream in(root_ + "/sprites/manifest.txt");
    if (!in) {
        if (log_) log_("ASSETS: no sprite manifest under " + root_ + "/sprites; sprites are stand-ins");
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        Sprite s;
        std::string flag;
        // A line needs a name and two numbers, else it is passed over; a later line with the same
        // name replaces the earlier one.
        if (!(ls >> s.name >> s.size.x >> s.size.y)) continue;
        if (ls >> flag) s.ui = flag == "ui";
        sprites_[s.name] = s;
    }
}

const Sprite* Assets::sprite(const std::string& name) {
    if (!manifestLoaded_) LoadManifest();
    if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
    Missing("sprite " + name);
    Sprite s;
    s.name = name;
    s.missing = true;
    return &(sprites_[name] = s);
}

// The first answer is kept, so ExpectSound has to come before the first request for that name to
// have an effect. A file that is already there takes precedence over the expected length.
const AudioClip* Assets::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    auto c = std::make_unique<AudioClip>();
    c->name = name;
    c->music = name.rfind("music_", 0) == 0;
    c->path = root_ + "/sounds/" + name + ".ogg";
    int err = 0;
    // The length comes from the container when it can, else from decoding.
    if (!OggVorbisSeconds(c->path, c->length)) {
        if (stb_vorbis* v = stb_vorbis_open_filename(c->path.c_str(), &err, nullptr)) {
            c->length = stb_vorbis_stream_length_in_seconds(v);
            stb_vorbis_close(v);
        } else if (auto later = expected_.find(name); later != expected_.end()) {
            c->length = later->second;
        } else {
            c->missing = true;
            c->length = 0.5f;  // waits on a missing clip still take a moment
            Missing("sound " + name);
        }
    }
    return (clips_[name] = std::move(c)).get();
}

const Font* Assets::font(const std::string& name) {
    if (auto it = fonts_.find(name); it != fonts_.end()) return it->second.get();
    auto f = std::make_unique<Font>();
    f->name = name;
    f->path = root_ + "/fonts/" + name;
    // The font is returned and kept even when its file is absent, with the path it would have.
    if (!Exists(f->path)) Missing("font " + name);
    return (fonts_[name] = std::move(f)).get();
}

// Only the name is the key: a second call with another prefix, frame count or length returns the
// first animation unchanged.
const AnimationClip* Assets::animation(const std::string& name, const std::string& prefix, int frames, float length,
                                       bool loop) {
    if (auto it = anims_.find(name); it != anims_.end()) return it->second.get();
    auto a = std::make_unique<AnimationClip>();
    a->name = name;
    a->length = length;
    a->loop = loop;
    for (int i = 0; i < frames; ++i) a->frames.push_back(sprite(prefix + "_" + std::to_string(i)));
    return (anims_[name] = std::move(a)).get();
}

}  // namespace eng
