// A run that starts in the level with the built-in player plays that one
// level and ends on its result, so the progress record shows that result.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "scenes/game.h"

namespace {

TEST(LevelRun, EndsOnTheResultWithTheRecordOfThatLevel) {
    int completed = 0, failed = 0;
    // Seeds until both a won and a lost level have been seen.
    for (uint64_t seed = 1; seed <= 30 && (completed == 0 || failed == 0); ++seed) {
        eng::Engine e(eng::EngineOptions{.seed = seed});
        game::Register(e);
        game::InstallAutoplay(e);
        e.LoadSceneNow("casino_level_1");
        while (!e.quitRequested() && e.time() < 900) e.Step(1.f / 60);
        ASSERT_TRUE(e.quitRequested()) << "seed " << seed << ": the level did not end in 15 minutes";
        EXPECT_EQ(e.sceneName(), "casino_level_1");
        if (e.log().Contains("Level Completed")) {
            ++completed;
            EXPECT_EQ(e.store().GetString("From_Level"), "True");
            EXPECT_EQ(e.store().GetInt("unlocked_level"), 2);
            EXPECT_EQ(e.store().GetString("unlocked_level_anim_2"), "True");
            EXPECT_TRUE(e.store().HasKey("Coins_Level_1"));
        } else {
            ASSERT_TRUE(e.log().Contains("Level Failed"));
            ++failed;
            EXPECT_TRUE(e.store().Dump().empty());
        }
    }
    EXPECT_GT(completed, 0);
    EXPECT_GT(failed, 0);
}

}  // namespace
