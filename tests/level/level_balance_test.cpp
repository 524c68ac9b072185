// The balance of the level's values as the built-in player meets them: how
// long a level lasts and how often it wins a medal. A measurement, not a
// check: run it with --gtest_also_run_disabled_tests.
#include <cstdio>
#include <cstdlib>

#include "level/level_fixture.h"

namespace level_test {
namespace {

// REELMATCH_BALANCE_SPINS overrides the number of paid spins (credits / bet)
// to try other values.
TEST(LevelBalance, DISABLED_WinRateOverSeeds) {
    const char* spinsEnv = std::getenv("REELMATCH_BALANCE_SPINS");
    const char* seedsEnv = std::getenv("REELMATCH_BALANCE_SEEDS");
    int seeds = seedsEnv ? std::atoi(seedsEnv) : 60, wins = 0, medals[3] = {0, 0, 0};
    double totalTime = 0, totalScore = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        Level L(static_cast<uint64_t>(seed), true);
        if (spinsEnv) L.tracker->startingcredits = std::atoi(spinsEnv) * L.tracker->startingbet;
        bool ended = L.Until([&] { return L.Logged("Level Completed") || L.Logged("Level Failed"); }, 900);
        ASSERT_TRUE(ended) << "seed " << seed;
        int won = L.tracker->won;
        bool win = L.Logged("Level Completed");
        wins += win;
        if (win) ++medals[won >= L.tracker->thirdscore ? 2 : won >= L.tracker->secondscore ? 1 : 0];
        totalTime += L.e.time();
        totalScore += won;
        std::printf("seed %2d  %s  score %5d  %6.1f s\n", seed, win ? "win " : "fail", won, L.e.time());
    }
    std::printf("wins %d of %d (bronze %d, silver %d, gold %d); mean %.0f s, mean score %.0f\n", wins, seeds, medals[0],
                medals[1], medals[2], totalTime / seeds, totalScore / seeds);
}

}  // namespace
}  // namespace level_test
