// Every asset the game names exists and loads, and the sounds are clean:
// no clipping, no click at either end.
#include <gtest/gtest.h>

#include <dirent.h>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "scenes/game.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_image.h>
#include <stb/stb_truetype.h>
#include <stb/stb_vorbis.h>

namespace {

// Built from the source folder given at compile time, so the tests don't depend on the folder they
// are started in.
const std::string kAssets = std::string(REELMATCH_SOURCE_DIR) + "/assets";

// Paths of the entries in dir whose names end in suffix, case included. A folder that can't be
// opened gives an empty list, so callers check for that first.
std::vector<std::string> FilesIn(const std::string& dir, const std::string& suffix) {
    std::vector<std::string> out;
    const std::string prefix = dir + "/";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            // The name must be longer than the suffix: a file called just ".ogg" is left out.
            if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(prefix + n);
        }
        closedir(d);
    }
    // readdir gives no fixed order; sorting keeps the order of failures the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Assets, EverySceneFindsEveryAssetItNames) {
    // A new engine for each scene keeps one scene's missing assets out of the next one's list.
    for (const char* scene : {game::kFirstScene, "LevelMap", "casino_level_1"}) {
        eng::Engine e;
        e.assets().SetRoot(kAssets);
        game::Register(e);
        game::InstallAutoplay(e);
        e.LoadSceneNow(scene);
        // Play on for a while so that what is looked up at run time is too.
        for (int i = 0; i < 60 * 40; ++i) e.Step(1.f / 60);
        EXPECT_TRUE(e.assets().missing().empty()) << scene << ": " << ::testing::PrintToString(e.assets().missing());
    }
}

TEST(Assets, EverySpriteOfTheManifestLoads) {
    std::ifstream in(kAssets + "/sprites/manifest.txt");
    ASSERT_TRUE(in) << "no sprite manifest";
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # are skipped; the others hold a name, a width and a
        // height.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string name;
        float w = 0, h = 0;
        ASSERT_TRUE(ls >> name >> w >> h) << line;
        EXPECT_GT(w, 0) << name;
        EXPECT_GT(h, 0) << name;
        int x = 0, y = 0, c = 0;
        std::string path = kAssets + "/sprites/";
        path += name + ".png";
        // stbi_info reads only the image's header, without decoding the pixels.
        EXPECT_TRUE(stbi_info(path.c_str(), &x, &y, &c)) << path;
        ++count;
    }
    // A manifest without entries would otherwise pass with nothing checked.
    EXPECT_GT(count, 0);
}

TEST(Assets, FontsLoad) {
    auto fonts = FilesIn(kAssets + "/fonts", ".ttf");
    auto otf = FilesIn(kAssets + "/fonts", ".otf");
    fonts.insert(fonts.end(), otf.begin(), otf.end());
    ASSERT_FALSE(fonts.empty());
    for (auto& f : fonts) {
        std::ifstream in(f, std::ios::binary);
        // The font info points into data instead of copying it, so data has to outlive its use.
        std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
        stbtt_fontinfo info;
        EXPECT_TRUE(stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) << f;
    }
}

TEST(Assets, SoundsNeitherClipNorClick) {
    auto clips = FilesIn(kAssets + "/sounds", ".ogg");
    ASSERT_FALSE(clips.empty());
    for (auto& path : clips) {
        int channels = 0, rate = 0;
        short* pcm = nullptr;
        // Gives the samples per channel, or a negative number on failure. The decoder allocates
        // pcm, and the caller frees it.
        int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &pcm);
        ASSERT_GT(frames, 0) << path;
        // The channels are interleaved, so 1000 frames in stereo are 2000 values.
        size_t n = static_cast<size_t>(frames) * static_cast<size_t>(channels);
        int peak = 0;
        // Widened to int first, as the magnitude of -32768 doesn't fit a short.
        for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
        // Both ends are read before the buffer is freed, and scaled so that full level is 1.
        float first = std::abs(pcm[0]) / 32768.f, last = std::abs(pcm[n - 1]) / 32768.f;
        free(pcm);
        // Just below full level: a peak of 32440 passes and 32441 fails.
        EXPECT_LT(peak / 32768.f, 0.99f) << path << " clips";
        // A sound that begins or ends far from zero jumps there, which is heard as a click. The
        // limit lets through values up to 1638 of 32768.
        EXPECT_LT(first, 0.05f) << path << " starts with a click";
        EXPECT_LT(last, 0.05f) << path << " ends with a click";
    }
}

}  // namespace
