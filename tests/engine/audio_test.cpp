// Sound sources and the account of what plays: a source's sounds end with
// its object (removed, or its scene replaced) unless the object is kept
// across loads; one-shots play for their clip's length, loops until stopped;
// the log tells every loop's start and stop; the device behind the account
// gets the same starts and stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

constexpr float kStep = 1.f / 60;

// Only name and length are filled in, because the tests identify sounds by name and the account
// times one-shots by length.
eng::AudioClip Clip(const char* name, float length) {
    eng::AudioClip c;
    c.name = name;
    c.length = length;
    return c;
}

// A device that remembers what it was asked to play and which voices still play.
struct ListeningDevice : eng::AudioDevice {
    std::map<int, std::string> playing;
    // Voice numbers only climb, so an ended voice is never confused with a later one.
    int next = 500;
    // Volume and loop flag are ignored, and no time passes here: a one-shot stays in the map after
    // its length is over. The map shrinks only through Stop, so what is left in it shows exactly
    // which voices were never told to stop.
    int Play(const eng::AudioClip& c, float, bool) override {
        playing[next] = c.name;
        return next++;
    }
    // Erasing an unknown number does nothing, so a Stop with a wrong number leaves its entry
    // behind and shows up in the tests' counts.
    void Stop(int v) override { playing.erase(v); }
};

// Keeps the order of the voices, which the tests compare as the order in which the sounds were
// started.
std::vector<std::string> Names(const std::vector<eng::SoundRecorder::Voice>& vs) {
    std::vector<std::string> out;
    out.reserve(vs.size());
    for (auto& v : vs) out.push_back(v.clip->name);
    return out;
}

// Picks the lines that begin with the prefix: rfind from position 0 can match only at the very
// start. The tests compare the result with loop starts and stops alone, so a one-shot must not
// write such a line.
std::vector<std::string> AudioLines(const eng::Log& log) {
    std::vector<std::string> out;
    for (auto& l : log.lines())
        if (l.rfind("AUDIO: ", 0) == 0) out.push_back(l);
    return out;
}

class SoundLife : public ::testing::Test {
protected:
    // The scene builder captures the fixture and reads keepMusic when the scene is built, so a
    // test has to set the flag before it calls Start.
    void SetUp() override {
        // "Stage": music on "Music" (kept across loads when asked), a
        // one-shot source on "Parent" and one on its child "Child".
        e.RegisterScene("Stage", [this](eng::Scene& s) {
            auto& m = s.Create("Music");
            auto& src = m.Add<eng::AudioSource>();
            src.clip = &music;
            src.loop = true;
            src.playOnAwake = true;
            if (keepMusic) s.DontDestroyOnLoad(m);
            auto& p = s.Create("Parent");
            p.Add<eng::AudioSource>();
            s.Create("Child", &p).Add<eng::AudioSource>();
        });
        e.RegisterScene("Other", [](eng::Scene& s) { s.Create("Nothing"); });
        e.SetAudio(&device);
    }
    // Both lookups are dereferenced unchecked: the named object must be in the current scene and
    // have a source.
    eng::AudioSource& Source(const char* name) { return *e.scene().Find(name)->Get<eng::AudioSource>(); }
    // The music is already playing when the two shots begin, so it comes first in Playing(). Each
    // shot lasts 2 s, which keeps it alive through the few steps a test takes afterwards.
    void Start() {
        e.LoadSceneNow("Stage");
        e.Step(kStep);
        Source("Parent").PlayOneShot(&shot);
        Source("Child").PlayOneShot(&shot);
    }

    eng::Engine e;
    ListeningDevice device;
    eng::AudioClip music = Clip("music_title", 20), shot = Clip("coin_small", 2);
    bool keepMusic = false;
};

TEST_F(SoundLife, RemovingAnObjectStopsItsSoundsAtOnceAndItsChildrens) {
    Start();
    ASSERT_EQ(Names(e.sounds().Playing()), (std::vector<std::string>{"music_title", "coin_small", "coin_small"}));
    // One call has to silence two sources, Parent's own and the one on Child. No step follows
    // before the check, so the end of the frame cannot be what stopped them.
    e.scene().Destroy(*e.scene().Find("Parent"));
    // Before the removal takes effect at the end of the frame.
    EXPECT_EQ(Names(e.sounds().Playing()), std::vector<std::string>{"music_title"});
    e.scene().Destroy(*e.scene().Find("Music"));
    EXPECT_TRUE(e.sounds().Playing().empty());
    EXPECT_TRUE(device.playing.empty()) << "the device stops them too";
    EXPECT_EQ(AudioLines(e.log()),
              (std::vector<std::string>{"AUDIO: loop start music_title", "AUDIO: loop stop music_title"}));
}

TEST_F(SoundLife, ARemovedObjectPlaysNothingMore) {
    Start();
    // The reference stays usable after Destroy because the object is only taken away at the end of
    // the frame. Past the Step below it must not be touched.
    auto& src = Source("Parent");
    e.scene().Destroy(src.gameObject());
    src.PlayOneShot(&shot);
    // The second attempt goes through Play with a loop, since a loop that slipped through would
    // never end by itself.
    src.clip = &music;
    src.loop = true;
    src.Play();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(Names(e.sounds().Playing()), std::vector<std::string>{"music_title"});
    e.Step(kStep);
    EXPECT_EQ(Names(e.sounds().Playing()), std::vector<std::string>{"music_title"});
}

TEST_F(SoundLife, ReplacingTheSceneStopsItsSoundsButKeptMusicGoesOn) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "music kept across loads" : "music of the scene");
        e.LoadSceneNow("Other");  // ends what an earlier round left
        keepMusic = keep;
        // Cleared after the load above, so that a stop logged while ending the earlier round is
        // not counted in this one.
        e.log().Clear();
        Start();
        // Unlike LoadSceneNow, this takes a step before the new scene is expected to be in place.
        e.LoadScene("Other");
        e.Step(kStep);
        ASSERT_EQ(e.sceneName(), "Other");
        std::vector<std::string> want;
        if (keep) want = {"music_title"};
        EXPECT_EQ(Names(e.sounds().Playing()), want);
        std::vector<std::string> left;
        for (auto& [v, name] : device.playing) left.push_back(name);
        EXPECT_EQ(left, want);
        // Kept music plays on, started once.
        EXPECT_EQ(AudioLines(e.log()).size(), keep ? 1u : 2u);
        // 1800 steps are 30 s, well past the 20 s clip, so a kept loop that was timed like a
        // one-shot would be missing by now.
        for (int i = 0; i < 60 * 30; ++i) e.Step(kStep);
        EXPECT_EQ(Names(e.sounds().Playing()), want) << "a loop outlives its clip";
    }
}

TEST(SoundAccount, OneShotsLastTheirClipLoopsUntilStopped) {
    eng::Engine e;
    eng::AudioClip shot = Clip("coin_small", 0.5f), loop = Clip("spin_1", 0.2f);
    int a = e.audio().Play(shot, 1, false);
    int b = e.audio().Play(loop, 1, true);
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    // 29 steps make 0.483 s, just short of the 0.5 s clip; the two further steps below make 0.517
    // s, just past it. The loop's 0.2 s have run out twice by the first check.
    for (int i = 0; i < 29; ++i) e.Step(kStep);
    EXPECT_EQ(Names(e.sounds().Playing()), (std::vector<std::string>{"coin_small", "spin_1"}));
    for (int i = 0; i < 2; ++i) e.Step(kStep);
    EXPECT_EQ(Names(e.sounds().Playing()), std::vector<std::string>{"spin_1"});
    e.audio().Stop(b);
    e.audio().Stop(b);  // twice: nothing more
    EXPECT_TRUE(e.sounds().Playing().empty());
    EXPECT_EQ(AudioLines(e.log()), (std::vector<std::string>{"AUDIO: loop start spin_1", "AUDIO: loop stop spin_1"}));
}

TEST(SoundAccount, AFullDeviceCutsItsOldestOneShotNeverALoop) {
    eng::Engine e;
    ListeningDevice device;
    e.SetAudio(&device);
    eng::AudioClip shot = Clip("coin_small", 5), late = Clip("coin_large", 5), loop = Clip("music_level", 20);
    int first = e.audio().Play(loop, 1, true);
    int oldestShot = e.audio().Play(shot, 1, false);
    // Fills the remaining voices, shots at even i and loops at odd i. The oldest voice of all is
    // therefore a loop, and the oldest shot is second: cutting simply the oldest voice would fail
    // the test. No step is taken, so nothing ends by time.
    for (int i = 2; i < eng::kMaxVoices; ++i) e.audio().Play(i % 2 ? loop : shot, 1, i % 2 != 0);
    ASSERT_EQ(e.sounds().Playing().size(), static_cast<size_t>(eng::kMaxVoices));
    EXPECT_NE(e.audio().Play(late, 1, false), 0);
    // A copy, so stopping voices while walking through it further down does not disturb the loop.
    auto now = e.sounds().Playing();
    EXPECT_EQ(now.size(), static_cast<size_t>(eng::kMaxVoices));
    EXPECT_EQ(now.front().id, first);
    EXPECT_TRUE(std::none_of(now.begin(), now.end(), [&](auto& v) { return v.id == oldestShot; }));
    EXPECT_EQ(device.playing.size(), static_cast<size_t>(eng::kMaxVoices));
    // Only loops left: a new sound finds no voice.
    for (auto& v : now)
        if (!v.loop) e.audio().Stop(v.id);
    // Refills the voices freed by the stopped shots until loops hold all of them.
    for (int i = 0; (int)e.sounds().Playing().size() < eng::kMaxVoices; ++i) e.audio().Play(loop, 1, true);
    // 0 is the answer for a sound that got no voice; the count after it shows that no loop was
    // given up for it.
    EXPECT_EQ(e.audio().Play(late, 1, false), 0);
    EXPECT_EQ(e.sounds().Playing().size(), static_cast<size_t>(eng::kMaxVoices));
}

TEST(SoundAccount, ANewDeviceTakesOverTheLoopsThatPlay) {
    eng::Engine e;
    ListeningDevice before, after;
    e.SetAudio(&before);
    eng::AudioClip music = Clip("music_title", 20), shot = Clip("coin_small", 2);
    int m = e.audio().Play(music, 0.35f, true);
    e.audio().Play(shot, 1, false);
    e.SetAudio(&after);
    // The map loses entries only through Stop, so one entry left means the old device was told to
    // stop the loop but not the shot.
    EXPECT_EQ(before.playing.size(), 1u) << "the one-shot ends where it started";
    ASSERT_EQ(after.playing.size(), 1u);
    EXPECT_EQ(after.playing.begin()->second, "music_title");
    // The id handed out under the old device must still reach the loop on the new one.
    e.audio().Stop(m);
    EXPECT_TRUE(after.playing.empty());
    EXPECT_EQ(AudioLines(e.log()).size(), 2u) << "a change of device is no new start";
    e.SetAudio(nullptr);
}

}  // namespace
