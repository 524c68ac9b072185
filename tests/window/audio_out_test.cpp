// What the sound layer sends to the speakers, heard through OpenAL's
// loopback device: the game's own clips, mixed frame by frame, so one-shots,
// overlaps, loops, volume and pausing are checked on the real mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "audio_al/al_audio.h"
#include "engine/engine.h"
#include "web/deferred_audio.h"

namespace {

constexpr int kRate = 44100;

std::string AssetRoot() {
    const char* env = std::getenv("REELMATCH_ASSETS");
    return env && *env ? env : "assets";
}

class AudioOut : public ::testing::Test {
protected:
    void SetUp() override {
        assets_.SetRoot(AssetRoot());
        audio_ = MakeOpenAlLoopbackAudio(AssetRoot(), nullptr, kRate);
        if (!audio_) GTEST_SKIP() << "this OpenAL has no loopback device";
        if (clip("select")->missing) GTEST_SKIP() << "no clips under " << AssetRoot();
    }
    const eng::AudioClip* clip(const char* name) { return assets_.clip(name); }

    // Root mean square of the next `seconds` of output (both channels).
    double Rms(double seconds) {
        std::vector<short> out(static_cast<size_t>(seconds * kRate) * 2);
        RenderAudio(audio_.get(), out.data(), static_cast<int>(out.size() / 2));
        double sum = 0;
        for (short s : out) sum += static_cast<double>(s) * s;
        return out.empty() ? 0 : std::sqrt(sum / static_cast<double>(out.size()));
    }

    eng::Assets assets_;
    std::unique_ptr<eng::AudioDevice> audio_;
};

constexpr double kSilent = 2;  // rounding noise at most
constexpr double kAudible = 200;

TEST_F(AudioOut, OneShotPlaysForItsLengthThenFallsSilent) {
    EXPECT_LT(Rms(0.1), kSilent);
    const eng::AudioClip* c = clip("coin_small");
    ASSERT_GT(audio_->Play(*c, 1.f, false), 0);
    EXPECT_GT(Rms(c->length), kAudible);
    EXPECT_LT(Rms(0.2), kSilent);
}

TEST_F(AudioOut, OverlappingOneShotsEachSound) {
    const eng::AudioClip* c = clip("coin_small");
    audio_->Play(*c, 0.3f, false);
    double one = Rms(c->length);
    Rms(0.2);
    int a = audio_->Play(*c, 0.3f, false);
    int b = audio_->Play(*c, 0.3f, false);
    EXPECT_NE(a, b);
    double two = Rms(c->length);
    EXPECT_NEAR(two / one, 2.0, 0.1);  // the same clip twice in step: twice the amplitude
}

TEST_F(AudioOut, LoopPlaysOnUntilStopped) {
    const eng::AudioClip* c = clip("select");
    int id = audio_->Play(*c, 1.f, true);
    Rms(2 * c->length);
    EXPECT_GT(Rms(c->length), kAudible);  // its third time round
    audio_->Stop(id);
    EXPECT_LT(Rms(0.1), kSilent);
}

TEST_F(AudioOut, VolumeScalesTheOutput) {
    const eng::AudioClip* c = clip("select");
    int id = audio_->Play(*c, 1.f, true);
    double full = Rms(c->length);
    audio_->SetVolume(id, 0.25f);
    Rms(0.05);  // the mixer eases gain changes in over a few milliseconds
    Rms(c->length - 0.05);
    double quarter = Rms(c->length);
    EXPECT_NEAR(quarter / full, 0.25, 0.02);
    audio_->SetVolume(id, 0.f);
    Rms(0.05);
    EXPECT_LT(Rms(c->length), kSilent);
}

TEST_F(AudioOut, PauseHoldsEverySoundAndResumesIt) {
    const eng::AudioClip* loop = clip("select");
    audio_->Play(*loop, 1.f, true);
    EXPECT_GT(Rms(loop->length), kAudible);
    PauseAllAudio(audio_.get(), true);
    Rms(0.05);
    EXPECT_LT(Rms(0.5), kSilent);
    // A sound started while paused waits for the resume too.
    audio_->Play(*clip("coin_small"), 1.f, false);
    EXPECT_LT(Rms(0.5), kSilent);
    PauseAllAudio(audio_.get(), false);
    EXPECT_GT(Rms(loop->length), kAudible);
}

// Sound sources of a scene, heard on the desktop's device and on the web's
// (the deferred device, here with the same OpenAL behind it): what the
// account says plays is what sounds, and a removed object or a replaced
// scene falls silent on both, while music kept across loads plays on.
class SceneSound : public AudioOut, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        AudioOut::SetUp();
        if (IsSkipped()) return;
        if (GetParam()) {
            auto web = std::make_unique<eng::web::DeferredAudio>();
            web->Attach(std::move(audio_));
            deferred_ = std::move(web);
            heard_ = deferred_->real();
        } else {
            heard_ = audio_.get();
        }
        e_.SetAudio(deferred_ ? deferred_.get() : audio_.get());
        e_.RegisterScene("Stage", [this](eng::Scene& s) {
            auto& m = s.Create("Music");
            auto& src = m.Add<eng::AudioSource>();
            src.clip = clip("select");
            src.loop = true;
            src.playOnAwake = true;
            if (keep_) s.DontDestroyOnLoad(m);
            s.Create("Effects").Add<eng::AudioSource>();
        });
        e_.RegisterScene("Other", [](eng::Scene& s) { s.Create("Nothing"); });
    }
    void TearDown() override { e_.SetAudio(nullptr); }
    double Heard(double seconds) {
        std::vector<short> out(static_cast<size_t>(seconds * kRate) * 2);
        RenderAudio(heard_, out.data(), static_cast<int>(out.size() / 2));
        double sum = 0;
        for (short s : out) sum += static_cast<double>(s) * s;
        return std::sqrt(sum / static_cast<double>(out.size()));
    }
    void Play() {
        e_.LoadSceneNow("Stage");
        e_.Step(1.f / 60);
        e_.scene().Find("Effects")->Get<eng::AudioSource>()->PlayOneShot(clip("coin_small"));
        ASSERT_EQ(e_.sounds().Playing().size(), 2u);
        EXPECT_GT(Heard(0.1), kAudible);
    }
    eng::Engine e_;
    std::unique_ptr<eng::web::DeferredAudio> deferred_;
    eng::AudioDevice* heard_ = nullptr;
    bool keep_ = false;
};

TEST_P(SceneSound, RemovedObjectsFallSilent) {
    Play();
    e_.scene().Destroy(*e_.scene().Find("Music"));
    e_.scene().Destroy(*e_.scene().Find("Effects"));
    e_.Step(1.f / 60);
    EXPECT_TRUE(e_.sounds().Playing().empty());
    Heard(0.05);  // the mixer fades a stopped voice out over a few milliseconds
    EXPECT_LT(Heard(0.5), kSilent);
}

TEST_P(SceneSound, AReplacedSceneFallsSilent) {
    Play();
    e_.LoadScene("Other");
    e_.Step(1.f / 60);
    EXPECT_TRUE(e_.sounds().Playing().empty());
    Heard(0.05);
    EXPECT_LT(Heard(0.5), kSilent);
}

TEST_P(SceneSound, MusicKeptAcrossLoadsPlaysOnAlone) {
    keep_ = true;
    Play();
    e_.LoadScene("Other");
    e_.Step(1.f / 60);
    ASSERT_EQ(e_.sounds().PlayingLoops().size(), 1u);
    Heard(clip("coin_small")->length);  // the one-shot was cut with its scene
    double music = Heard(clip("select")->length);
    EXPECT_GT(music, kAudible);
    e_.sounds().Stop(e_.sounds().Playing().front().id);
    Heard(0.05);
    EXPECT_LT(Heard(0.5), kSilent) << "the music alone was playing";
}

INSTANTIATE_TEST_SUITE_P(Devices, SceneSound, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Web" : "Desktop"; });

}  // namespace
