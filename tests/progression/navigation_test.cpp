// The ways between screens: the title's play button, the success screen's
// next button and the way back to the map after a failed level; the music
// along the way.
#include "scenes/level/navigation.h"
#include "board/grid_gen.h"
#include "map_fixture.h"
#include "progression/navigation_buttons.h"

namespace {

using map_test::EndScreens;
using map_test::MapFixture;
using map_test::RegisterEndScene;
constexpr float kStep = map_test::kStep;

// Steps until the scene changes (at most `limit` seconds); returns the time
// of the frame that changed it, measured from `from`.
double UntilSceneChanges(MapFixture& f, double from, double limit) {
    const long long loads = f.e.sceneLoads();
    while (f.e.sceneLoads() == loads && f.e.time() - from < limit) f.Steps(1);
    return f.e.time() - from;
}

TEST(Title, PlayButtonWobblesWithTwoPeriods) {
    MapFixture f;
    f.Load(game::kFirstScene);
    auto* play = f.Find("PlayButton");
    ASSERT_NE(play, nullptr);
    // x peaks at 0.7 s, y at 1 s; in between they differ.
    f.Seconds(0.7);
    EXPECT_NEAR(play->localScale.x, 1.1f, 0.01f);
    EXPECT_LT(play->localScale.y, play->localScale.x - 0.005f);
    f.Seconds(0.3);
    EXPECT_NEAR(play->localScale.y, 1.1f, 0.01f);
    EXPECT_LT(play->localScale.x, 1.09f);
    f.Seconds(0.4);  // x is back at rest at 1.4 s
    EXPECT_NEAR(play->localScale.x, 1.0f, 0.01f);
}

TEST(Title, PlayDarkensLogsAndLoadsTheMapAfterTheClick) {
    MapFixture f;
    f.Load(game::kFirstScene);
    f.Steps(10);
    auto* play = f.Find("PlayButton");
    auto* wiggle = play->Get<game::PlayButtonWiggle>();
    f.Tap(*play);
    f.Steps(1);
    const double tapped = f.e.time();
    EXPECT_TRUE(f.e.log().Contains("Changing"));
    EXPECT_EQ(play->Get<eng::SpriteRenderer>()->color, game::PlayButtonWiggle::kPressedTint);
    ASSERT_EQ(wiggle->buttonaudiosource->history.size(), 1u);
    const double click = wiggle->buttonaudiosource->history[0]->length;
    EXPECT_EQ(wiggle->buttonaudiosource->history[0]->name, "button_click");
    const double took = UntilSceneChanges(f, tapped, 3);
    EXPECT_EQ(f.e.sceneName(), "LevelMap");
    // The first frame at or after the click's end.
    EXPECT_GE(took, click - 1e-6);
    EXPECT_LT(took, click + kStep + 1e-6);
}

TEST(Title, SecondTapBeforeTheChangeClicksAgainAndLoadsOnce) {
    MapFixture f;
    f.Load(game::kFirstScene);
    f.Steps(10);
    auto* play = f.Find("PlayButton");
    auto* src = play->Get<game::PlayButtonWiggle>()->buttonaudiosource;
    f.Tap(*play);
    f.Steps(2);
    f.Tap(*play);
    f.Steps(2);
    EXPECT_EQ(src->history.size(), 2u);
    EXPECT_EQ(f.e.log().Count("Changing"), 2u);
    const long long loads = f.e.sceneLoads();
    f.Seconds(2);
    EXPECT_EQ(f.e.sceneName(), "LevelMap");
    EXPECT_EQ(f.e.sceneLoads(), loads + 1);
}

TEST(Music, TitleMusicPlaysOnIntoTheMapAndTheMapStartsItsOwnWithout) {
    MapFixture f;
    f.Load(game::kFirstScene);
    f.Steps(2);
    auto* music = f.Find("MLmusic");
    ASSERT_NE(music, nullptr);
    auto* src = music->Get<eng::AudioSource>();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(src->loop);
    EXPECT_EQ(src->clip->name, "music_title");
    f.Tap(*f.Find("PlayButton"));
    f.Seconds(1);
    ASSERT_EQ(f.e.sceneName(), "LevelMap");
    EXPECT_EQ(f.Find("MLmusic"), music);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->history.size(), 1u);
    EXPECT_EQ(f.Find("MusicCheck")->Get<eng::AudioSource>(), nullptr);

    // Without the title's music (a level removed it) the map plays its own.
    f.e.scene().Destroy(*music);
    f.e.LoadScene("LevelMap");
    f.Steps(2);
    EXPECT_EQ(f.Find("MLmusic"), nullptr);
    auto* own = f.Find("MusicCheck")->Get<eng::AudioSource>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isPlaying());
    EXPECT_TRUE(own->loop);
    EXPECT_FLOAT_EQ(own->volume, 0.348f);
    EXPECT_EQ(own->clip->name, "music_title");
}

// A level's end screens, built by hand around the real buttons.
class LevelEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEndScene(f, end, {0, 0, -7}, 0);
        f.Load("End");
        f.Steps(2);
        screen = end.screen;
        banner = end.banner;
        back = f.Find("MapButton");
        ASSERT_NE(back, nullptr);
    }
    MapFixture f;
    EndScreens end;
    eng::GameObject *screen = nullptr, *banner = nullptr, *back = nullptr;
};

TEST_F(LevelEndTest, NextButtonOnTheSuccessScreenLoadsTheMapAfterItsClick) {
    screen->SetActive(true);
    f.Steps(1);
    auto* next = screen->Child("NextButton");
    ASSERT_NE(next, nullptr);
    f.Tap(*next);
    f.Steps(1);
    const double tapped = f.e.time();
    auto* src = next->Get<eng::AudioSource>();
    ASSERT_EQ(src->history.size(), 1u);
    const double click = src->history[0]->length;
    const double took = UntilSceneChanges(f, tapped, 3);
    EXPECT_EQ(f.e.sceneName(), "LevelMap");
    EXPECT_GE(took, click - 1e-6);
    EXPECT_LT(took, click + kStep + 1e-6);
}

TEST_F(LevelEndTest, WayBackIsHiddenUntilTheLevelFailsAndStaysAfterTheBanner) {
    auto* btn = back->Get<game::BackToMapBtn>();
    EXPECT_FALSE(btn->shown());
    EXPECT_FALSE(back->Get<eng::SpriteRenderer>()->visible);
    f.Tap(*back);  // nothing to press yet
    f.Seconds(1);
    EXPECT_EQ(f.e.sceneName(), "End");
    EXPECT_TRUE(back->Get<eng::AudioSource>()->history.empty());

    // The failure banner comes and goes as the level end plays it.
    banner->SetActive(true);
    f.Steps(1);
    EXPECT_TRUE(btn->shown());
    f.Seconds(3);
    banner->SetActive(false);
    f.Seconds(1);
    EXPECT_TRUE(btn->shown());
    EXPECT_TRUE(back->Get<eng::SpriteRenderer>()->visible);
    EXPECT_TRUE(back->Get<eng::BoxArea>()->enabled);
    f.Tap(*back);
    f.Steps(1);
    const double tapped = f.e.time();
    auto* src = back->Get<eng::AudioSource>();
    ASSERT_EQ(src->history.size(), 1u);
    const double click = src->history[0]->length;
    const double took = UntilSceneChanges(f, tapped, 3);
    EXPECT_EQ(f.e.sceneName(), "LevelMap");
    EXPECT_GE(took, click - 1e-6);
}

// The real level: its ways out are in place, and the way back works once
// the level has failed.
TEST(LevelWaysOut, NextSitsOnTheSuccessScreenAndTheWayBackAppearsWithTheFailure) {
    MapFixture f;
    f.Load("casino_level_1");
    f.Steps(30);
    auto* board = f.e.scene().FindComponent<game::GridGen>();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->successscreen, nullptr);
    auto* next = board->successscreen->Child("NextButton");
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->Get<game::SuccessNextBtn>(), nullptr);
    auto* back = f.Find("MapButton");
    ASSERT_NE(back, nullptr);
    auto* btn = back->Get<game::BackToMapBtn>();
    EXPECT_EQ(btn->levelfailedbanner, board->levelfailedbanner);
    EXPECT_FALSE(btn->shown());

    // As the level end shows the failure banner.
    board->levelfailedbanner->SetActive(true);
    f.Seconds(1);
    ASSERT_TRUE(btn->shown());
    f.Tap(*back);
    f.Seconds(1);
    EXPECT_EQ(f.e.sceneName(), "LevelMap");
}

}  // namespace
