// The level description panel: opening it from a marker, its texts and
// medals, the markers locked while it is open, closing it and playing.
#include "progression/level_select.h"
#include "map_fixture.h"
#include "progression/camera_mover.h"

namespace {

using game::LevelSelect;
using map_test::MapFixture;
using map_test::Near;
using map_test::Record;

// A map with its panel opened from a marker and settled.
class PanelTest : public ::testing::Test {
protected:
    // The record goes in before the load because the map decides at its start which markers to
    // place. The 1.5 seconds after the tap cover the select sound, the short wait after it and the
    // panel's drop.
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
    // Each medal's child is expected on the panel whether won or not, and its renderer's visible
    // flag tells the two apart. A missing child fails the test and counts as not shown.
    bool MedalShown(const char* name) {
        auto* o = panel->Child(name);
        EXPECT_NE(o, nullptr) << name;
        return o && o->Get<eng::SpriteRenderer>()->visible;
    }
    std::string Text(const char* child) { return panel->Child(child)->Get<eng::TextMesh>()->text; }
    // Keeps both an "any" and an "all" so that a half-locked map fails here: one marker on and one
    // off gives true and false. With no marker at all, any stays false and all stays true, which
    // fails too.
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
    // Not owned: the scene destroys the panel when it closes, so a test that goes on past the
    // closing must look it up again or hold a weak pointer.
    eng::GameObject* panel = nullptr;
};

// Medals add up: Silver shows bronze as well, and Gold shows all three. A word that is no medal,
// such as Platinum, shows none.
struct MedalCase {
    const char* stored;  // "" = no key
    bool bronze, silver, gold;
};

// PanelTest already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PanelMedals : public PanelTest, public ::testing::WithParamInterface<MedalCase> {};

TEST_P(PanelMedals, LevelOneShowsItsNameTargetAndMedalsWon) {
    const MedalCase& c = GetParam();
    Record r;
    // An empty string leaves coins1 unset, so that case runs with no medal in the record instead
    // of a blank one.
    if (*c.stored) r.coins1 = c.stored;
    Open(r, "levelmarker1");
    EXPECT_EQ(Text("LevelText"), "Level 1");
    EXPECT_EQ(Text("TargetScoreText"), "1000");
    EXPECT_EQ(MedalShown("leveldescbronze"), c.bronze);
    EXPECT_EQ(MedalShown("leveldescsilver"), c.silver);
    EXPECT_EQ(MedalShown("leveldescgold"), c.gold);
    // The open place is worked out from the scene's current view, so the test asks the same
    // function instead of holding a fixed position.
    EXPECT_TRUE(Near(panel->position(), game::PanelPlaceInView(f.e.scene()).open));
    EXPECT_FALSE(MarkersTakeTaps());
    EXPECT_TRUE(f.e.log().Contains("levelmarker1"));
}

INSTANTIATE_TEST_SUITE_P(Stored, PanelMedals,
                         ::testing::Values(MedalCase{"", false, false, false}, MedalCase{"Bronze", true, false, false},
                                           MedalCase{"Silver", true, true, false}, MedalCase{"Gold", true, true, true},
                                           MedalCase{"Platinum", false, false, false}),
                         [](const auto& info) { return *info.param.stored ? std::string(info.param.stored) : "None"; });

TEST_F(PanelTest, LevelTwoShowsNoMedalsWhateverIsStored) {
    // The Gold here is coins1, level 1's medal. The panel of level 2 must not take it for its own.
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
    // As long a wait as Open gives a real opening, so a second panel would have shown up by now.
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
    // The wait is taken from the sound that was really played, so a select sound of another length
    // needs no change here.
    const double wait = sounds->history[0]->length + 0.1;
    while (!f.Find("leveldesc(Clone)")) {
        // Bounds the loop, so a panel that fails to come ends the test instead of hanging it.
        ASSERT_LT(f.e.time() - tapped, wait + 0.1);
        f.Steps(1);
    }
    // Time is seen only at whole frames, hence the leeway of one and a half steps.
    EXPECT_NEAR(f.e.time() - tapped, wait, map_test::kStep * 1.5);
    ASSERT_EQ(sounds->history.size(), 2u);
    EXPECT_EQ(sounds->history[1]->name, "swoosh");
    p = f.Find("leveldesc(Clone)");
    f.Seconds(0.5);
    EXPECT_TRUE(Near(p->position(), game::PanelPlaceInView(f.e.scene()).open));
}

TEST_F(PanelTest, SecondQuickTapOpensNothing) {
    f.Load();
    f.Steps(2);
    auto* m = f.Find("levelmarker1");
    f.Tap(*m);
    // The second tap comes a few frames after the first, while the panel is still waiting for the
    // select sound and cannot yet be found.
    f.Steps(3);
    f.Tap(*m);
    f.Seconds(2);
    EXPECT_EQ(f.Count("leveldesc(Clone)"), 1);
    EXPECT_EQ(f.e.log().Count("levelmarker1"), 1u);
    EXPECT_EQ(f.Find("Sounds")->Get<eng::AudioSource>()->history.size(), 2u);  // one select, one swoosh
}

TEST_F(PanelTest, CloseSendsThePanelAwayAndTheMarkersTakeTapsAgain) {
    Open({}, "levelmarker1");
    // Taken before the tap, because the plain pointer is no longer valid once the panel has gone.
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

TEST_F(PanelTest, TheBestScoreOfACompletedLevelShowsAndNothingBeforeTheFirstCompletion) {
    Record done;
    done.coins1 = "Silver";
    // Stored straight into the engine's store before Open. The panel must still find it after the
    // record is written and the map loaded.
    f.e.store().SetInt("Score_Level_1", 1480);
    Open(done, "levelmarker1");
    EXPECT_EQ(Text("BestScoreText"), "BEST 1480");
    // A second fixture with an engine of its own, so neither the medal nor the score stored above
    // reaches it.
    MapFixture fresh;
    fresh.Load();
    fresh.Seconds(0.5);
    fresh.Tap(*fresh.Find("levelmarker1"));
    fresh.Seconds(1.5);
    auto* p = fresh.Find("leveldesc(Clone)");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Child("BestScoreText")->Get<eng::TextMesh>()->text, "");
}

// Wherever the player has moved the camera and however far they zoomed, the
// panel opens whole in the middle of the view, and the view holds still
// under it until it closes.
struct ViewCase {
    const char* label;
    eng::Vec2 camera;  // where the camera stands when the marker is tapped
    float zoom;        // the view's half height then (0: as the map starts)
};

class PanelInView : public PanelTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(PanelInView, ThePanelOpensWholeInTheViewAndTheViewHolds) {
    const ViewCase& c = GetParam();
    f.Load();
    f.Steps(2);
    eng::Camera* cam = f.e.scene().mainCamera();
    if (c.zoom > 0) {
        // Cleared so that orthographicSize alone sets the view's half height.
        cam->fitWidth = 0;
        cam->orthographicSize = c.zoom;
    }
    cam->gameObject().SetPosition({c.camera.x, c.camera.y, -20});
    f.Steps(2);
    auto* marker = f.Find("levelmarker1");
    const eng::Vec2 at = f.e.WorldToScreen(marker->position());
    // These four checks guard the table: a row whose camera leaves the marker off the screen stops
    // here, before a missed tap could look like a panel that did not open.
    ASSERT_GT(at.x, 0);
    ASSERT_GT(at.y, 0);
    ASSERT_LT(at.x, f.e.width());
    ASSERT_LT(at.y, f.e.height());
    f.Tap(*marker);
    f.Seconds(1.5);
    panel = f.Find("leveldesc(Clone)");
    ASSERT_NE(panel, nullptr);
    // Read back from the camera, not taken from the row, so the panel is measured against where
    // the view really stands.
    const eng::Vec3 camAt = cam->gameObject().position();
    EXPECT_NEAR(panel->position().x, camAt.x, 1e-3f);
    EXPECT_NEAR(panel->position().y, camAt.y, 1e-3f);
    // Its picture (7 x 6.5 at scale 1) lies inside the view.
    const float s = panel->localScale.x, hh = cam->ViewHalfHeight(), hw = hh * cam->aspect();
    // 3.5 and 3.25 are half of 7 and 6.5. With a half height of 2, the next check allows a scale
    // of at most about 0.615, so the panel has to shrink when zoomed in.
    EXPECT_LE(3.5f * s, hw + 1e-3f);
    EXPECT_LE(3.25f * s, hh + 1e-3f);
    // The opposite limit: zoomed out to a half height of 18, the scale must exceed about 3.09
    // times the aspect, so a panel left at scale 1 would fail on an ordinary screen.
    EXPECT_GT(3.5f * s, hw * 0.6f) << "large enough to read";
    // A drag over the open panel leaves the view where it is.
    f.e.input().Swipe({100, 300}, {400, 700}, 8);
    f.Seconds(0.5);
    EXPECT_TRUE(Near(cam->gameObject().position(), camAt));
    // Closed, the panel leaves upwards and the view is the player's again.
    f.Tap(*panel->Child("CloseButton"));
    f.Seconds(1.5);
    EXPECT_EQ(f.Find("leveldesc(Clone)"), nullptr);
    // The hold on the camera has to end with the panel, or the player could no longer move the
    // map.
    EXPECT_FALSE(f.e.scene().FindComponent<game::CameraMover>()->held());
}

INSTANTIATE_TEST_SUITE_P(Views, PanelInView,
                         ::testing::Values(ViewCase{"as_it_starts", {0, 0}, 0},
                                           ViewCase{"panned_down_left", {-2, -8}, 0},
                                           ViewCase{"zoomed_in", {-2.4f, -4}, 2}, ViewCase{"zoomed_out", {0, -1}, 18}),
                         [](const auto& info) { return std::string(info.param.label); });

// The record must open the level named by the marker, as the unlocked value 7 does for
// levelmarker7; otherwise Open finds no marker to tap.
struct PlayCase {
    Record record;
    const char* marker;
    const char* scene;  // the level scene its play button loads
};

class PanelPlay : public PanelTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PanelPlay, PlayLoadsTheLevelAfterItsClick) {
    Open(GetParam().record, GetParam().marker);
    auto* sounds = f.Find("Sounds")->Get<eng::AudioSource>();
    // Opening the panel has already played sounds, so the click is counted from here.
    const size_t before = sounds->history.size();
    f.Tap(*panel->Child("PlayButton"));
    f.Steps(1);
    ASSERT_EQ(sounds->history.size(), before + 1);
    const double click = sounds->history.back()->length;
    const double tapped = f.e.time();
    // Once the scene changes, the panel and the sound source belong to a scene that is gone, so
    // from here on only the engine is asked.
    while (f.e.sceneName() == "LevelMap") {
        ASSERT_LT(f.e.time() - tapped, click + 0.1);
        f.Steps(1);
    }
    EXPECT_EQ(f.e.sceneName(), GetParam().scene);
    // The lower bound: the level may not load before the click has played out. The loop above
    // holds the upper one, 0.1 seconds later, and the tiny margin absorbs rounding.
    EXPECT_GE(f.e.time() - tapped, click - 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Markers, PanelPlay,
                         ::testing::Values(PlayCase{{}, "levelmarker1", "casino_level_1"},
                                           PlayCase{{"False", 2, "False", {}, {}}, "levelmarker2", "casino_level_2"},
                                           PlayCase{{"False", 7, {}, {}, {}}, "levelmarker7", "casino_level_7"}),
                         [](const auto& info) { return std::string(info.param.marker); });

}  // namespace
