// The level's controls on the real scene: the pause menu stops the game and
// each of its buttons works, the back key opens and closes it, the paytable
// opens and closes, and a failed level offers RETRY, which replays it in one
// tap, with the score against the target.
#include "level/level_fixture.h"
#include "scenes/level/failure_screen.h"
#include "scenes/level/level_controls.h"

namespace level_test {
namespace {

struct Controlled : Level {
    explicit Controlled(uint64_t seed) : Level(seed) { ctl = e.scene().FindComponent<game::LevelControls>(); }
    void TapUi(const std::string& name) {
        auto* o = e.scene().Find(name);
        ASSERT_NE(o, nullptr) << name;
        eng::Vec2 c, sz;
        ASSERT_TRUE(e.UiRectOf(*o, c, sz)) << name;
        e.input().Tap(c);
        Step(2);
    }
    bool Shown(const std::string& name) {
        auto* o = e.scene().Find(name);
        return o && o->activeInHierarchy();
    }
    game::LevelControls* ctl = nullptr;
};

TEST(PauseMenu, StopsTheGameUntilResumed) {
    Controlled L(21);
    ASSERT_NE(L.ctl, nullptr);
    ASSERT_TRUE(L.Open());
    // A spin under way: reels and tweens move.
    L.PressSpin();
    L.Step(10);
    ASSERT_TRUE(L.spinner->buttonclicked || !L.Idle());
    L.TapUi("PauseButton");
    ASSERT_TRUE(L.e.paused());
    EXPECT_TRUE(L.Shown("PauseMenu"));
    EXPECT_TRUE(L.Shown("ResumeButton"));

    const double time = L.e.time();
    const long long frame = L.e.frame();
    const eng::Vec3 reel = L.spinner->reel1->position();
    const int credits = L.tracker->credtracker;
    L.Step(120);
    EXPECT_EQ(L.e.time(), time);    // no game time passes
    EXPECT_EQ(L.e.frame(), frame);  // and no game frame
    EXPECT_EQ(L.spinner->reel1->position(), reel);
    // Taps on the world behind the menu do nothing: not the spin button, not a tile (one in a
    // corner, beside the menu's column of buttons).
    L.e.TapWorld(L.Cell(7, 0)->position());
    L.Step(2);
    EXPECT_EQ(L.tracker->credtracker, credits);

    L.TapUi("ResumeButton");
    EXPECT_FALSE(L.e.paused());
    EXPECT_FALSE(L.Shown("PauseMenu"));
    L.Step(5);
    EXPECT_GT(L.e.time(), time);
    EXPECT_NE(L.spinner->reel1->position(), reel);
}

TEST(PauseMenu, BackKeyOpensAndClosesIt) {
    Controlled L(22);
    ASSERT_TRUE(L.Open());
    L.e.input().Back();
    L.Step();
    EXPECT_TRUE(L.e.input().backUsed());
    EXPECT_TRUE(L.e.paused());
    EXPECT_TRUE(L.Shown("PauseMenu"));
    L.Step(3);
    L.e.input().Back();
    L.Step();
    EXPECT_FALSE(L.e.paused());
    EXPECT_FALSE(L.Shown("PauseMenu"));
}

TEST(PauseMenu, SettingsOpenOverThePausedLevelAndGoBackToTheMenu) {
    Controlled L(23);
    ASSERT_TRUE(L.Open());
    L.TapUi("PauseButton");
    L.TapUi("SettingsButton");
    ASSERT_TRUE(L.Shown("SettingsPanel"));
    EXPECT_FALSE(L.Shown("PauseMenu"));
    EXPECT_TRUE(L.e.paused());
    // Its switches work although the game is paused, and are kept.
    L.TapUi("MusicToggle");
    EXPECT_FALSE(L.e.soundSwitches().music);
    EXPECT_EQ(L.e.store().GetString("Settings_Music"), "False");
    L.TapUi("SettingsDoneButton");
    EXPECT_FALSE(L.Shown("SettingsPanel"));
    EXPECT_TRUE(L.Shown("PauseMenu"));
    EXPECT_TRUE(L.e.paused());
    // The back key closes the settings first, then the menu.
    L.TapUi("SettingsButton");
    ASSERT_TRUE(L.Shown("SettingsPanel"));
    L.e.input().Back();
    L.Step(2);
    EXPECT_FALSE(L.Shown("SettingsPanel"));
    EXPECT_TRUE(L.Shown("PauseMenu"));
    EXPECT_TRUE(L.e.paused());
    L.e.input().Back();
    L.Step(2);
    EXPECT_FALSE(L.e.paused());
}

TEST(PauseMenu, RestartAndMapLoadTheirScenes) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& tc : {Case{"RestartButton", "casino_level_1"}, Case{"PauseMapButton", "LevelMap"}}) {
        SCOPED_TRACE(tc.button);
        Controlled L(23);
        ASSERT_TRUE(L.Open());
        const long long loads = L.e.sceneLoads();
        L.TapUi("PauseButton");
        L.TapUi(tc.button);
        EXPECT_EQ(L.e.sceneLoads(), loads + 1);
        EXPECT_EQ(L.e.sceneName(), tc.scene);
        EXPECT_FALSE(L.e.paused());  // the new scene runs
        const double t = L.e.time();
        L.Step(3);
        EXPECT_GT(L.e.time(), t);
    }
}

TEST(PauseMenu, RestartPlaysTheLevelFromItsStart) {
    Controlled L(24);
    ASSERT_TRUE(L.Open());
    L.PressSpin();
    L.Seconds(1);  // mid-turn
    ASSERT_LT(L.tracker->credtracker, L.tracker->startingcredits);
    L.TapUi("PauseButton");
    L.TapUi("RestartButton");
    L.Find();
    L.Step();  // the new scene's components start
    EXPECT_EQ(L.tracker->credtracker, L.tracker->startingcredits);
    EXPECT_EQ(L.tracker->won, 0);
    EXPECT_TRUE(L.Open());
}

TEST(Paytable, OpensOverAPausedGameAndCloses) {
    Controlled L(25);
    ASSERT_TRUE(L.Open());
    EXPECT_FALSE(L.Shown("Paytable"));
    L.TapUi("InfoButton");
    EXPECT_TRUE(L.Shown("Paytable"));
    EXPECT_TRUE(L.e.paused());
    // The medal scores are the level's thresholds.
    const std::pair<const char*, float> medals[] = {{"PaytableBronze", L.tracker->targetscore},
                                                    {"PaytableSilver", L.tracker->secondscore},
                                                    {"PaytableGold", L.tracker->thirdscore}};
    for (auto& [name, score] : medals)
        EXPECT_EQ(L.e.scene().Find(name)->Get<eng::TextLabel>()->text, std::to_string(static_cast<int>(score)));
    L.TapUi("PaytableCloseButton");
    EXPECT_FALSE(L.Shown("Paytable"));
    EXPECT_FALSE(L.e.paused());
    // The back key closes it as well.
    L.TapUi("InfoButton");
    L.e.input().Back();
    L.Step();
    EXPECT_FALSE(L.Shown("Paytable"));
    EXPECT_FALSE(L.e.paused());
}

TEST(FailureScreen, ShowsScoreAgainstTargetAndRetryReplaysInOneTap) {
    Controlled L(26);
    ASSERT_TRUE(L.Open());
    L.tracker->won = 930;
    L.tracker->targetscore = 1000;
    L.tracker->credtracker = 0;
    auto* retry = L.e.scene().Find("RetryButton");
    ASSERT_NE(retry, nullptr);
    EXPECT_FALSE(retry->Get<game::RetryLevelBtn>()->shown());
    L.g->StartRoutine(L.g->EndGame());
    ASSERT_TRUE(L.Until([&] { return retry->Get<game::RetryLevelBtn>()->shown(); }, 2));
    auto* score = L.e.scene().Find("FailureScore")->Get<eng::TextMesh>();
    EXPECT_TRUE(score->visible);
    EXPECT_EQ(score->text, "930 / 1000");
    // The banner leaves; both ways on stay, side by side.
    L.Seconds(4);
    auto* map = L.e.scene().Find("MapButton");
    EXPECT_LT(map->position().x, retry->position().x);
    EXPECT_EQ(map->position().y, retry->position().y);
    const long long loads = L.e.sceneLoads();
    L.e.TapWorld(retry->position());
    ASSERT_TRUE(L.Until([&] { return L.e.sceneLoads() > loads; }, 2));
    EXPECT_EQ(L.e.sceneName(), "casino_level_1");
}

TEST(BackKey, GoesFromTheMapToTheTitle) {
    eng::Engine e(eng::EngineOptions{.seed = 3, .width = kWidth, .height = kHeight});
    game::Register(e);
    e.LoadSceneNow("LevelMap");
    e.Step(kStep);
    e.input().Back();
    e.Step(kStep);
    EXPECT_TRUE(e.input().backUsed());
    e.Step(kStep);
    EXPECT_EQ(e.sceneName(), "Title");
    // The title has no use for it: the page may go back.
    e.input().Back();
    e.Step(kStep);
    EXPECT_TRUE(e.input().backThisFrame());
    EXPECT_FALSE(e.input().backUsed());
}

}  // namespace
}  // namespace level_test
