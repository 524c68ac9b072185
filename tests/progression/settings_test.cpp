// The settings: the panel from the title and the map, its two switches kept
// in the store, and what the sound device is asked to play as they change.
#include <map>
#include <string>

#include "map_fixture.h"
#include "progression/camera_mover.h"
#include "progression/settings_panel.h"

namespace {

using map_test::MapFixture;

// What the game asked the device to play, voice by voice.
struct RecordingDevice : eng::AudioDevice {
    struct Voice {
        std::string clip;
        bool loop, playing;
    };
    std::map<int, Voice> voices;
    int next = 1;
    int Play(const eng::AudioClip& c, float, bool loop) override {
        voices[next] = {c.name, loop, true};
        return next++;
    }
    void Stop(int v) override { voices[v].playing = false; }
    int Sounding(const std::string& prefix) const {
        int n = 0;
        for (auto& [id, v] : voices) n += v.playing && v.clip.rfind(prefix, 0) == 0;
        return n;
    }
    int Started(const std::string& clip) const {
        int n = 0;
        for (auto& [id, v] : voices) n += v.clip == clip;
        return n;
    }
};

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() { f.e.SetAudio(&device); }
    ~SettingsTest() override { f.e.SetAudio(nullptr); }
    void TapUi(const std::string& name) {
        eng::GameObject* o = f.Find(name);
        ASSERT_NE(o, nullptr) << name;
        eng::Vec2 c, s;
        ASSERT_TRUE(f.e.UiRectOf(*o, c, s));
        f.e.input().Tap(c);
        f.Steps(3);
    }
    std::string ToggleSprite(const std::string& name) { return f.Find(name)->Get<eng::UIImage>()->sprite->name; }

    RecordingDevice device;
    MapFixture f;
};

TEST_F(SettingsTest, TheSwitchesSilenceAtOnceAreKeptAndHoldInTheNextScene) {
    f.Load("Title");
    f.Steps(2);
    ASSERT_EQ(device.Sounding("music_"), 1) << "the title's music plays";
    TapUi("SettingsButton");
    ASSERT_NE(f.Find("SettingsPanel"), nullptr);
    EXPECT_EQ(ToggleSprite("MusicToggle"), "toggle_on");
    EXPECT_EQ(ToggleSprite("SoundEffectsToggle"), "toggle_on");

    TapUi("MusicToggle");
    EXPECT_EQ(device.Sounding("music_"), 0) << "music off falls silent at once";
    EXPECT_EQ(f.e.store().GetString(game::kMusicKey), "False");
    EXPECT_EQ(ToggleSprite("MusicToggle"), "toggle_off");
    EXPECT_EQ(device.Started("button_click"), 1) << "the switch clicks: effects are still on";

    TapUi("SoundEffectsToggle");
    EXPECT_EQ(f.e.store().GetString(game::kSoundEffectsKey), "False");
    EXPECT_EQ(device.Started("button_click"), 1) << "effects off: no click for the switch that turned them off";
    TapUi("SettingsDoneButton");
    EXPECT_EQ(f.Find("SettingsPanel"), nullptr);

    // On the map, with both off: a marker's tap and the panel's swoosh play
    // nothing, and no music starts.
    f.Load("LevelMap");
    f.Steps(2);
    f.Tap(*f.Find("levelmarker1"));
    f.Seconds(1.5);
    ASSERT_NE(f.Find("leveldesc(Clone)"), nullptr);
    EXPECT_EQ(device.Started("select"), 0);
    EXPECT_EQ(device.Started("swoosh"), 0);
    EXPECT_EQ(device.Sounding("music_"), 0);

    // Music back on from the map's gear: the music plays again at once.
    f.Tap(*f.Find("leveldesc(Clone)")->Child("CloseButton"));
    f.Seconds(1.5);
    TapUi("SettingsButton");
    EXPECT_TRUE(f.e.scene().FindComponent<game::CameraMover>()->held()) << "the map holds still under the panel";
    TapUi("MusicToggle");
    EXPECT_EQ(device.Sounding("music_"), 1);
    TapUi("SettingsCloseButton");
    EXPECT_FALSE(f.e.scene().FindComponent<game::CameraMover>()->held());
}

TEST_F(SettingsTest, AStoredSettingHoldsFromTheFirstSoundOfTheNextRun) {
    f.e.store().SetString(game::kMusicKey, "False");
    f.Load("Title");
    f.Steps(2);
    EXPECT_EQ(device.Started("music_title"), 0) << "the title's music, played as it wakes, stays silent";
    EXPECT_FALSE(f.e.soundSwitches().music);
    EXPECT_TRUE(f.e.soundSwitches().effects);
}

TEST_F(SettingsTest, ThePanelTakesEveryPressSoNothingBehindItReacts) {
    f.Load("LevelMap");
    f.Steps(2);
    game::OpenSettingsPanel(f.e.scene());
    f.Steps(1);
    EXPECT_EQ(&game::OpenSettingsPanel(f.e.scene()), f.Find("SettingsPanel")) << "one panel at a time";
    f.Tap(*f.Find("levelmarker1"));
    f.Seconds(1.5);
    EXPECT_EQ(f.Find("leveldesc(Clone)"), nullptr);
}

// The browser brings the panel's pictures right after the title's first
// frame: a tap on the gear before they are in opens the real panel once they
// are, a second tap meanwhile opens no second one, and the switches then work.
TEST_F(SettingsTest, AGearTapBeforeThePanelsPicturesArriveOpensItOnceTheyAreIn) {
    std::map<std::string, bool> in;  // the files that have arrived, by path
    f.e.assets().SetArrivedCheck([&in](const std::string& path) { return in[path]; });
    f.Load("Title");
    f.Steps(2);
    TapUi("SettingsButton");
    TapUi("SettingsButton");
    f.Steps(20);
    EXPECT_EQ(f.Find("SettingsPanel"), nullptr) << "no panel without its pictures (it would show stand-ins)";
    for (const char* sprite : {"dice_backdrop", "settings_panel", "toggle_on", "toggle_off", "desc_close_button"})
        in[f.e.assets().root() + "/sprites/" + sprite + ".png"] = true;
    f.Steps(5);
    EXPECT_EQ(f.Find("SettingsPanel"), nullptr) << "one picture is still on its way";
    in[f.e.assets().root() + "/sprites/settings_done_button.png"] = true;
    f.Steps(1);
    ASSERT_NE(f.Find("SettingsPanel"), nullptr) << "the held tap opens it as the last picture arrives";
    int panels = 0;
    for (auto& o : f.e.scene().objects()) panels += o->name == "SettingsPanel" && !o->IsDestroyed();
    EXPECT_EQ(panels, 1) << "two taps while waiting open one panel";
    TapUi("MusicToggle");
    EXPECT_EQ(f.e.store().GetString(game::kMusicKey), "False");
    EXPECT_EQ(ToggleSprite("MusicToggle"), "toggle_off");
    TapUi("SettingsDoneButton");
    EXPECT_EQ(f.Find("SettingsPanel"), nullptr);
    TapUi("SettingsButton");
    EXPECT_NE(f.Find("SettingsPanel"), nullptr) << "with the pictures in, a tap opens it at once";
}

// What the store may hold, and how it reads: only "False" turns a switch off.
TEST(SoundSettings, OnlyFalseTurnsASwitchOff) {
    const struct {
        const char* stored;  // nullptr: absent
        bool on;
    } cases[] = {{nullptr, true}, {"True", true}, {"False", false}, {"false", true}, {"", true}};
    for (const auto& c : cases) {
        auto store = eng::MakeMemoryStore();
        if (c.stored) store->SetString(game::kMusicKey, c.stored);
        EXPECT_EQ(game::StoredSoundSwitches(*store).music, c.on) << (c.stored ? c.stored : "absent");
        EXPECT_TRUE(game::StoredSoundSwitches(*store).effects);
    }
}

}  // namespace
