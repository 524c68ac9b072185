// The level description panel: opening it from a marker, its texts and
// medals, the markers locked while it is open, closing it and playing.
#include "map_fixture.h"
#include "progression/level_select.h"

namespace {

using game::LevelSelect;
using map_test::MapFixture;
using map_test::Near;
using map_test::Record;

// A map with its panel opened from a marker and settled.
class PanelTest : public ::testing::Test {
protected:
    void Open(const Record& r, const char* marker) {
        f.Write(r);
        f.Load();
        f.Seconds(0.5);
        auto* m = f.Find(marker);
        ASSERT_NE(m, nullptr) << marker;
        f.Tap(*m);
        f.Seconds(1.5);
        panel = f.Find("leveldesc(Clone)");
        ASSERT_NE(panel, nullptr);
    }
    bool MedalShown(const char* name) {
        auto* o = panel->Child(name);
        EXPECT_NE(o, nullptr) << name;
        return o && o->Get<eng::SpriteRenderer>()->visible;
    }
    std::string Text(const char* child) { return panel->Child(child)->Get<eng::TextMesh>()->text; }
    bool MarkersTakeTaps() {
        bool any = false, all = true;
        for (auto* m : f.e.scene().FindWithTag("LevelSelector")) {
            bool on = m->Get<eng::BoxArea>()->enabled;
            any |= on;
            all &= on;
        }
        EXPECT_EQ(any, all) << "some markers take taps, others do not";
        return all;
    }

    MapFixture f;
    eng::GameObject* panel = nullptr;
};

struct MedalCase {
    const char* stored;  // "" = no key
    bool bronze, silver, gold;
};

class PanelMedals : public PanelTest, public ::testing::WithParamInterface<MedalCase> {};

TEST_P(PanelMedals, LevelOneShowsItsNameTargetAndMedalsWon) {
    const MedalCase& c = GetParam();
    Record r;
    if (*c.stored) r.coins1 = c.stored;
    Open(r, "levelmarker1");
    EXPECT_EQ(Text("LevelText"), "Level 1");
    EXPECT_EQ(Text("TargetScoreText"), "1000");
    EXPECT_EQ(MedalShown("leveldescbronze"), c.bronze);
    EXPECT_EQ(MedalShown("leveldescsilver"), c.silver);
    EXPECT_EQ(MedalShown("leveldescgold"), c.gold);
    EXPECT_TRUE(Near(panel->position(), LevelSelect::kPanelOpen));
    EXPECT_FALSE(MarkersTakeTaps());
    EXPECT_TRUE(f.e.log().Contains("levelmarker1"));
}

INSTANTIATE_TEST_SUITE_P(Stored, PanelMedals,
                         ::testing::Values(MedalCase{"", false, false, false},
                                           MedalCase{"Bronze", true, false, false},
                                           MedalCase{"Silver", true, true, false},
                                           MedalCase{"Gold", true, true, true},
                                           MedalCase{"Platinum", false, false, false}),
                         [](const auto& info) { return *info.param.stored ? std::string(info.param.stored) : "None"; });

TEST_F(PanelTest, LevelTwoShowsNoMedalsWhateverIsStored) {
    Open({"False", 2, "False", "Gold", {}}, "levelmarker2");
    EXPECT_EQ(Text("LevelText"), "Level 2");
    EXPECT_EQ(Text("TargetScoreText"), "2000");
    EXPECT_FALSE(MedalShown("leveldescbronze"));
    EXPECT_FALSE(MedalShown("leveldescsilver"));
    EXPECT_FALSE(MedalShown("leveldescgold"));
    EXPECT_FALSE(MarkersTakeTaps());
}

TEST_F(PanelTest, OnALaterVisitLevelOneLocksTheLevelTwoMarkerToo) {
    Open({"False", 2, "False", "Bronze", {}}, "levelmarker1");
    ASSERT_NE(f.Find("levelmarker2"), nullptr);
    EXPECT_FALSE(MarkersTakeTaps());
    f.Tap(*f.Find("levelmarker2"));
    f.Seconds(1.5);
    EXPECT_EQ(f.Count("leveldesc(Clone)"), 1);
    EXPECT_EQ(Text("LevelText"), "Level 1");
}

TEST_F(PanelTest, PanelWaitsForTheSelectSoundThenDropsInWithASwoosh) {
    f.Load();
    f.Steps(2);
    auto* sounds = f.Find("Sounds")->Get<eng::AudioSource>();
    f.Tap(*f.Find("levelmarker1"));
    f.Steps(1);
    const double tapped = f.e.time();
    auto* p = f.Find("leveldesc(Clone)");
    EXPECT_EQ(p, nullptr) << "the copy waits inactive above the screen";
    ASSERT_EQ(sounds->history.size(), 1u);
    EXPECT_EQ(sounds->history[0]->name, "select");
    const double wait = sounds->history[0]->length + 0.1;
    while (!f.Find("leveldesc(Clone)")) {
        ASSERT_LT(f.e.time() - tapped, wait + 0.1);
        f.Steps(1);
    }
    EXPECT_NEAR(f.e.time() - tapped, wait, map_test::kStep * 1.5);
    ASSERT_EQ(sounds->history.size(), 2u);
    EXPECT_EQ(sounds->history[1]->name, "swoosh");
    p = f.Find("leveldesc(Clone)");
    f.Seconds(0.5);
    EXPECT_TRUE(Near(p->position(), LevelSelect::kPanelOpen));
}

TEST_F(PanelTest, SecondQuickTapOpensNothing) {
    f.Load();
    f.Steps(2);
    auto* m = f.Find("levelmarker1");
    f.Tap(*m);
    f.Steps(3);
    f.Tap(*m);
    f.Seconds(2);
    EXPECT_EQ(f.Count("leveldesc(Clone)"), 1);
    EXPECT_EQ(f.e.log().Count("levelmarker1"), 1u);
    EXPECT_EQ(f.Find("Sounds")->Get<eng::AudioSource>()->history.size(), 2u);  // one select, one swoosh
}

TEST_F(PanelTest, CloseSendsThePanelAwayAndTheMarkersTakeTapsAgain) {
    Open({}, "levelmarker1");
    auto weak = panel->weak();
    f.Tap(*panel->Child("CloseButton"));
    f.Seconds(0.3);
    EXPECT_FALSE(MarkersTakeTaps());  // still closing
    f.Seconds(1.0);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(MarkersTakeTaps());
    EXPECT_EQ(f.e.scene().Find("leveldesc(Clone)"), nullptr);
    // The map is as before: a tap opens a fresh panel.
    f.Tap(*f.Find("levelmarker1"));
    f.Seconds(1.5);
    EXPECT_EQ(f.Count("leveldesc(Clone)"), 1);
}

struct PlayCase {
    Record record;
    const char* marker;
    const char* scene;  // the level scene its play button loads
};

class PanelPlay : public PanelTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PanelPlay, PlayLoadsTheLevelAfterItsClick) {
    Open(GetParam().record, GetParam().marker);
    auto* sounds = f.Find("Sounds")->Get<eng::AudioSource>();
    const size_t before = sounds->history.size();
    f.Tap(*panel->Child("PlayButton"));
    f.Steps(1);
    ASSERT_EQ(sounds->history.size(), before + 1);
    const double click = sounds->history.back()->length;
    const double tapped = f.e.time();
    while (f.e.sceneName() == "LevelMap") {
        ASSERT_LT(f.e.time() - tapped, click + 0.1);
        f.Steps(1);
    }
    EXPECT_EQ(f.e.sceneName(), GetParam().scene);
    EXPECT_GE(f.e.time() - tapped, click - 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Markers, PanelPlay,
                         ::testing::Values(PlayCase{{}, "levelmarker1", "casino_level_1"},
                                           PlayCase{{"False", 2, "False", {}, {}}, "levelmarker2", "casino_level_2"},
                                           PlayCase{{"False", 7, {}, {}, {}}, "levelmarker7", "casino_level_7"}),
                         [](const auto& info) { return std::string(info.param.marker); });

}  // namespace
