// The built-in player between levels, on the real title and map and on hand
// made end screens: it presses only what is in view and at rest.
#include <algorithm>

#include "map_fixture.h"
#include "scenes/level/navigation.h"

namespace {

using map_test::EndScreens;
using map_test::MapFixture;
using map_test::Record;
using map_test::RegisterEndScene;

class AutoplayNav : public ::testing::Test {
protected:
    AutoplayNav() { game::InstallAutoplay(f.e); }
    // Steps until the scene is `name` (at most `limit` seconds); the time it took.
    double Until(const std::string& name, double limit) {
        const double from = f.e.time();
        while (f.e.sceneName() != name && f.e.time() - from < limit) f.Steps(1);
        return f.e.time() - from;
    }
    size_t LogIndex(const std::string& line) {
        auto& l = f.e.log().lines();
        return std::find(l.begin(), l.end(), line) - l.begin();
    }
    MapFixture f;
};

TEST_F(AutoplayNav, FromTheTitleThroughTheMapIntoTheLevel) {
    f.Load(game::kFirstScene);
    Until("LevelMap", 5);
    ASSERT_EQ(f.e.sceneName(), "LevelMap");
    Until("casino_level_1", 10);
    ASSERT_EQ(f.e.sceneName(), "casino_level_1");
    EXPECT_LT(LogIndex("Changing"), LogIndex("levelmarker1"));
    EXPECT_EQ(f.e.log().Count("Changing"), 1u);
    EXPECT_EQ(f.e.log().Count("levelmarker1"), 1u);
}

TEST_F(AutoplayNav, AfterAnUnlockItWaitsForTheNewMarkerAndPlaysIt) {
    f.Write({"True", 2, "True", "Silver", {}});
    f.Load();
    const double took = Until("casino_level_2", 15);
    ASSERT_EQ(f.e.sceneName(), "casino_level_2");
    // Coins (0.6 s) and the walk (2 s) come before the marker it taps.
    EXPECT_GT(took, 2.6);
    EXPECT_TRUE(f.e.log().Contains("levelmarker2"));
    EXPECT_FALSE(f.e.log().Contains("levelmarker1"));
}

// End screens as the level end plays them: the success screen waits off to
// the side through the banner, then slides in; the failure banner comes and
// goes.
class AutoplayEnd : public AutoplayNav {
protected:
    void SetUp() override {
        RegisterEndScene(f, end, {13, 0, -7}, 9.4f);
        f.Load("End");
        f.Steps(2);
        screen = end.screen;
        banner = end.banner;
    }
    EndScreens end;
    eng::GameObject *screen = nullptr, *banner = nullptr;
};

TEST_F(AutoplayEnd, NextOnlyOnceTheSuccessScreenHasSettledInView) {
    screen->SetActive(true);
    f.Seconds(2.5);  // the banner's time: the screen waits out of view
    ASSERT_EQ(f.e.sceneName(), "End");
    eng::Move(*screen, {0, 0, -7}, 0.5f)->SetEase(eng::Ease::OutBack);
    const double moved = f.e.time();
    const double took = Until("LevelMap", 10);
    ASSERT_EQ(f.e.sceneName(), "LevelMap");
    // In after 0.5 s, then a look of over a second (the medals are stamped).
    EXPECT_GT(f.e.time() - moved, 0.5 + 1.0);
    EXPECT_LT(took, 5);
}

TEST_F(AutoplayEnd, AfterAFailureItTakesTheWayBackOnceTheBannerHasGone) {
    banner->SetActive(true);
    eng::Move(*banner, {0, 0, -6.56f}, 0.5f);
    f.Seconds(2.9);
    ASSERT_EQ(f.e.sceneName(), "End") << "pressed while the banner was showing";
    banner->SetActive(false);
    Until("LevelMap", 3);
    EXPECT_EQ(f.e.sceneName(), "LevelMap");
}

TEST_F(AutoplayEnd, NothingToPressWhileTheLevelPlays) {
    f.Seconds(10);
    EXPECT_EQ(f.e.sceneName(), "End");
    EXPECT_EQ(f.e.sceneLoads(), 1);
}

}  // namespace
