// Clip lengths read from the Ogg container at start-up agree with the
// decoder's, for every clip the game ships; damaged files stay harmless.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace {

// An unset or empty REELMATCH_ASSETS falls back to "assets", which is relative to the directory
// the test is run from.
std::string AssetRoot() {
    const char* env = std::getenv("REELMATCH_ASSETS");
    return env && *env ? env : "assets";
}

// Names come without folder or extension, the form clip() takes. readdir gives no fixed order, so
// names.front() may be a different clip on another machine. A folder that can't be opened gives an
// empty list.
std::vector<std::string> ShippedClips() {
    std::vector<std::string> names;
    if (DIR* d = opendir((AssetRoot() + "/sounds").c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            // The length test keeps size() - 4 from wrapping round on short names and leaves out a
            // file called just ".ogg".
            if (n.size() > 4 && n.substr(n.size() - 4) == ".ogg") names.push_back(n.substr(0, n.size() - 4));
        }
        closedir(d);
    }
    return names;
}

TEST(ClipLength, MatchesTheDecoderForEveryShippedClip) {
    auto names = ShippedClips();
    if (names.empty()) GTEST_SKIP() << "no clips under " << AssetRoot() << "/sounds";
    eng::Assets a;
    a.SetRoot(AssetRoot());
    for (auto& n : names) {
        SCOPED_TRACE(n);
        const eng::AudioClip* c = a.clip(n);
        ASSERT_FALSE(c->missing);
        int err = 0;
        // Opens the very path the assets resolved, so both lengths come from the same file.
        stb_vorbis* v = stb_vorbis_open_filename(c->path.c_str(), &err, nullptr);
        ASSERT_NE(v, nullptr);
        float want = stb_vorbis_stream_length_in_seconds(v);
        stb_vorbis_close(v);
        EXPECT_NEAR(c->length, want, 1e-4);
        EXPECT_GT(c->length, 0.f);
    }
}

// Each test gets its own empty asset root under /tmp, removed again afterwards.
class DamagedClips : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/reelmatch_clipsXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(system(("mkdir -p " + dir + "/sounds").c_str()), 0);
    }
    void TearDown() override { (void)!system(("rm -rf " + dir).c_str()); }
    void Write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a test asks for the clip.
        std::ofstream(dir + "/sounds/" + name + ".ogg", std::ios::binary) << bytes;
    }
    std::string dir;
};

TEST_F(DamagedClips, GiveAStandInOrALengthButNeverCrash) {
    std::string good;
    auto names = ShippedClips();
    if (!names.empty()) {
        std::ifstream in(AssetRoot() + "/sounds/" + names.front() + ".ogg", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* name;
        std::string bytes;
        bool missing;
    };
    std::vector<Case> cases = {
        {"empty", "", true},
        {"text", "this is not a sound file at all, just words in a file named .ogg", true},
        {"capture_only", std::string("OggS") + std::string(60, '\0'), true},
    };
    // With no shipped clip, or only a tiny one, the two cut cases are left out and the three
    // made-up files still run.
    if (good.size() > 200) {
        cases.push_back({"headers_only", good.substr(0, 200), false});  // decoder opens it; length may be short
        cases.push_back({"cut_in_half", good.substr(0, good.size() / 2), false});
    }
    eng::Assets a;
    a.SetRoot(dir);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.bytes);
        const eng::AudioClip* clip = a.clip(c.name);
        ASSERT_NE(clip, nullptr);
        if (c.missing) {
            EXPECT_TRUE(clip->missing);
            EXPECT_GT(clip->length, 0.f);  // waits on it still take a moment
        }
        // The two bounds also fail a NaN length, since it compares false with everything.
        EXPECT_GE(clip->length, 0.f);
        EXPECT_LT(clip->length, 3600.f);
    }
}

// The browser build names its title's sounds before their files arrive (they
// come after the first frame), with the lengths its first download lists.
TEST_F(DamagedClips, ASoundExpectedLaterIsNotMissingAndHasTheListedLength) {
    eng::Assets a;
    a.SetRoot(dir);
    a.ExpectSound("music_later", 19.2f);
    // 7 s is only the listed length: the name is not looked up until its file has been written
    // below.
    a.ExpectSound("cut", 7.f);
    const eng::AudioClip* later = a.clip("music_later");
    EXPECT_FALSE(later->missing);
    EXPECT_FLOAT_EQ(later->length, 19.2f);
    EXPECT_EQ(later->path, dir + "/sounds/music_later.ogg");
    // Asked before the unlisted name is looked up, so the list speaks for music_later alone.
    EXPECT_TRUE(a.missing().empty());
    EXPECT_TRUE(a.clip("never_listed")->missing);  // not listed: missing as before
    auto names = ShippedClips();
    if (names.empty()) GTEST_SKIP() << "no shipped sounds to compare a length with";
    // A listed sound whose file is there after all: the file's own length.
    std::ifstream in(AssetRoot() + "/sounds/" + names.front() + ".ogg", std::ios::binary);
    Write("cut", std::string(std::istreambuf_iterator<char>(in), {}));
    eng::Assets real;
    real.SetRoot(AssetRoot());
    EXPECT_NEAR(a.clip("cut")->length, real.clip(names.front())->length, 1e-4);
}

}  // namespace
