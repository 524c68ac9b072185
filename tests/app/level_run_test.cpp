// A run that starts in a level with the built-in player plays that one
// level and ends on its result, so the progress record shows that result.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "scenes/game.h"

namespace {

TEST(LevelRun, EndsOnTheResultWithTheRecordOfThatLevel) {
    int completed = 0, failed = 0;
    // Seeds until both a won and a lost level have been seen: level 1 is
    // won nearly always, the last level often lost.
    for (int level : {1, 12})
        for (uint64_t seed = 1; seed <= 30 && (completed == 0 || failed == 0); ++seed) {
            const std::string scene = "casino_level_" + std::to_string(level);
            eng::Engine e(eng::EngineOptions{.seed = seed});
            game::Register(e);
            game::InstallAutoplay(e);
            e.LoadSceneNow(scene);
            while (!e.quitRequested() && e.time() < 900) e.Step(1.f / 60);
            ASSERT_TRUE(e.quitRequested()) << scene << " seed " << seed << ": the level did not end in 15 minutes";
            EXPECT_EQ(e.sceneName(), scene);
            if (e.log().Contains("Level Completed")) {
                ++completed;
                EXPECT_EQ(e.store().GetString("From_Level"), "True");
                EXPECT_EQ(e.store().GetInt("unlocked_level"), level + 1);
                EXPECT_EQ(e.store().GetString("unlocked_level_anim_" + std::to_string(level + 1)), "True");
                EXPECT_TRUE(e.store().HasKey("Coins_Level_" + std::to_string(level)));
            } else {
                ASSERT_TRUE(e.log().Contains("Level Failed"));
                ++failed;
                EXPECT_TRUE(e.store().Dump().empty());
            }
            if (level == 1 && completed > 0) break;
        }
    EXPECT_GT(completed, 0);
    EXPECT_GT(failed, 0);
}

}  // namespace
