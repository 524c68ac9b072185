// Music kept across scene loads, the map's music check, and effects that
// remove themselves after their clip or particle lifetime.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/burst_destroyer.h"
#include "effects/dont_destroy_audio.h"
#include "effects/music_check.h"

namespace {

// One frame at 60 frames a second, so frame counts read as time: 30 steps are half a second.
constexpr float kStep = 1.f / 60;

eng::AudioClip MakeClip(const char* name, float length) {
    eng::AudioClip c;
    c.name = name;
    c.length = length;
    return c;
}

// Two scenes: "WithMusic" builds the music object "MLmusic" (kept across
// loads), "Checked" holds a MusicCheck.
class MusicTest : public ::testing::Test {
protected:
    // The builders run when a scene loads, not here. They capture this and hand out pointers to
    // the fixture's clips, so the source and the check play the very objects that the tests
    // compare against.
    void SetUp() override {
        engine.RegisterScene("WithMusic", [this](eng::Scene& s) {
            auto& m = s.Create("MLmusic");
            auto& src = m.Add<eng::AudioSource>();
            src.clip = &title;
            src.loop = true;
            src.playOnAwake = true;
            m.Add<game::DontDestroyAudio>();
        });
        engine.RegisterScene("Checked", [this](eng::Scene& s) {
            auto& o = s.Create("MusicCheck");
            // The check gets a clip but no AudioSource, so a source found on this object later was
            // added by the check itself.
            o.Add<game::MusicCheck>().mainclip = &map;
        });
        engine.RegisterScene("Empty", [](eng::Scene& s) { s.Create("Nothing"); });
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    // Null means either that the object is absent or that it has no source. A test that expects
    // null has to assert first that the object exists.
    eng::AudioSource* CheckSource() {
        auto* o = engine.scene().Find("MusicCheck");
        return o ? o->Get<eng::AudioSource>() : nullptr;
    }

    eng::Engine engine;
    eng::AudioClip title = MakeClip("music_title", 20), map = MakeClip("music_map", 18);
};

TEST_F(MusicTest, MusicObjectSurvivesLoadsAndKeepsPlaying) {
    engine.LoadSceneNow("WithMusic");
    Steps(2);
    auto* music = engine.scene().Find("MLmusic");
    ASSERT_NE(music, nullptr);
    auto* src = music->Get<eng::AudioSource>();
    // None of these scenes builds an "MLmusic" of its own, so finding the same pointer after each
    // load shows that the object was carried over and not made again.
    for (const char* next : {"Empty", "Checked", "Empty"}) {
        engine.LoadScene(next);
        Steps(30);
        EXPECT_EQ(engine.sceneName(), next);
        ASSERT_EQ(engine.scene().Find("MLmusic"), music) << next;
        EXPECT_TRUE(src->isPlaying()) << next;
        // Started once: a load neither restarts nor stops it.
        EXPECT_EQ(src->history.size(), 1u) << next;
    }
    // The music outlives its own clip's length: it loops.
    Steps(60 * 25);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(MusicTest, CheckStartsNoSecondMusicWhileTheMusicObjectLives) {
    engine.LoadSceneNow("WithMusic");
    Steps(2);
    engine.LoadScene("Checked");
    Steps(2);
    ASSERT_NE(engine.scene().Find("MusicCheck"), nullptr);
    EXPECT_EQ(CheckSource(), nullptr);
}

TEST_F(MusicTest, CheckStartsLoopingMusicWhenThereIsNone) {
    engine.LoadSceneNow("Checked");
    auto* src = CheckSource();
    ASSERT_NE(src, nullptr);
    // Started as the scene is built, before the first frame.
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->clip, &map);
    EXPECT_TRUE(src->loop);
    EXPECT_FLOAT_EQ(src->volume, 0.348f);
    // 1200 frames are 20 s against a clip of 18 s. The single history entry below shows that
    // looping does not count as another start.
    Steps(60 * 20);  // longer than the clip
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->history.size(), 1u);
}

TEST_F(MusicTest, MusicRemovedByALevelIsReplacedByTheCheckOnTheWayBack) {
    engine.LoadSceneNow("WithMusic");
    Steps(2);
    // What a level does when it starts: the title music goes.
    engine.scene().Destroy(*engine.scene().Find("MLmusic"));
    engine.LoadScene("Checked");
    Steps(2);
    EXPECT_EQ(engine.scene().Find("MLmusic"), nullptr);
    ASSERT_NE(CheckSource(), nullptr);
    EXPECT_TRUE(CheckSource()->isPlaying());
}

// Self-removing effects ----------------------------------------------------

enum class Kind { Burst, LevelBurst, Particles };

// The lifetime becomes the clip's length for both bursts and startLifetime for particles, so one
// timing test serves all three.
struct EffectCase {
    const char* label;
    Kind kind;
    float lifetime;
};

class EffectTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EffectTest, CopyIsGoneItsLifetimeAfterItStarts) {
    const EffectCase& c = GetParam();
    eng::Engine engine;
    eng::AnimationClip clip;
    clip.length = c.lifetime;
    // Filled in by the scene builder through the reference capture, so it is null until
    // LoadSceneNow has run.
    eng::GameObject* tmpl = nullptr;
    engine.RegisterScene("S", [&](eng::Scene& s) {
        s.Create("Main Camera").Add<eng::Camera>();
        tmpl = &s.CreateTemplate("burst");
        switch (c.kind) {
            case Kind::Burst: tmpl->Add<game::BurstDestroyer>().anim = &clip; break;
            case Kind::LevelBurst: tmpl->Add<game::LevelBurstDestroyer>().anim = &clip; break;
            case Kind::Particles:
                tmpl->Add<eng::ParticleSystem>().startLifetime = c.lifetime;
                tmpl->Add<game::ParticleDestroyer>();
                break;
        }
    });
    engine.LoadSceneNow("S");
    // These ten frames separate the scene's age from the copy's. A lifetime counted from the load
    // would end about 0.17 s early and fail the loop below.
    for (int i = 0; i < 10; ++i) engine.Step(kStep);
    auto& copy = engine.scene().Instantiate(*tmpl, {1, 2, 0});
    // The engine destroys the copy during a step, so the test watches a weak handle and does not
    // touch the reference again.
    auto weak = copy.weak();
    engine.Step(kStep);  // the copy starts in this frame
    const double started = engine.time();
    // Runs up to the last frame before the lifetime ends; the 1e-4 absorbs rounding in the summed
    // steps. For 0.5 s the copy must survive 29 steps, and the 30th, after the loop, must remove
    // it.
    while (engine.time() + kStep < started + c.lifetime - 1e-4) {
        engine.Step(kStep);
        ASSERT_FALSE(weak.expired()) << c.label << " gone early at " << engine.time() - started;
    }
    engine.Step(kStep);
    EXPECT_TRUE(weak.expired()) << c.label << " still there at " << engine.time() - started;
    // The template it was copied from stays.
    EXPECT_NE(engine.scene().objects().end(),
              std::find_if(engine.scene().objects().begin(), engine.scene().objects().end(),
                           [&](auto& o) { return o.get() == tmpl; }));
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTest,
                         ::testing::Values(EffectCase{"burst", Kind::Burst, 0.5f},
                                           EffectCase{"level burst", Kind::LevelBurst, 0.5f},
                                           EffectCase{"particles", Kind::Particles, 0.5f},
                                           EffectCase{"long burst", Kind::Burst, 1.25f}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so spaces
                             // are replaced and the lifetime is written in hundredths: "long
                             // burst" at 1.25 s becomes long_burst_125.
                             std::string n = info.param.label;
                             for (auto& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n + "_" + std::to_string(static_cast<int>(info.param.lifetime * 100));
                         });

TEST(EffectRemoval, EffectWithoutClipOrParticlesGoesAwayAtOnce) {
    eng::Engine engine;
    engine.RegisterScene("S", [](eng::Scene& s) {
        s.Create("a").Add<game::BurstDestroyer>();
        s.Create("b").Add<game::ParticleDestroyer>();
    });
    engine.LoadSceneNow("S");
    // The handles are taken before the first step, while Find can still return both objects.
    auto a = engine.scene().Find("a")->weak(), b = engine.scene().Find("b")->weak();
    for (int i = 0; i < 3; ++i) engine.Step(kStep);
    EXPECT_TRUE(a.expired());
    EXPECT_TRUE(b.expired());
}

}  // namespace
