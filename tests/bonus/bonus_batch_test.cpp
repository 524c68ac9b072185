// The bonus games over many autoplay levels: how often each opens, how long
// each keeps the turn, and that every level still ends. A measurement, not a
// check of its own: run it with --gtest_also_run_disabled_tests
// (REELMATCH_BONUS_SEEDS sets the number of levels, default 30).
#include <cstdio>
#include <cstdlib>
#include <map>

#include "level/level_fixture.h"

namespace bonus_level_test {
namespace {

TEST(BonusBatch, DISABLED_BonusGamesOverAutoplayLevels) {
    const char* seedsEnv = std::getenv("REELMATCH_BONUS_SEEDS");
    const int seeds = seedsEnv ? std::atoi(seedsEnv) : 30;
    std::map<std::string, int> games;
    std::map<std::string, double> longest;
    int ended = 0, rolls = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        level_test::Level L(static_cast<uint64_t>(seed), true);
        // A game opens with its "we should get here" line and holds the turn
        // until the board takes bonusplay back (or the next game opens).
        bool open = false;
        double since = 0;
        std::string kind;
        size_t seen = 0;
        auto close = [&] {
            if (open) longest[kind] = std::max(longest[kind], L.e.time() - since);
            open = false;
        };
        bool done = L.Until(
            [&] {
                auto& lines = L.e.log().lines();
                for (; seen < lines.size(); ++seen) {
                    const std::string& l = lines[seen];
                    if (l.rfind("we should get here for ", 0) != 0) continue;
                    close();
                    open = true, since = L.e.time();
                    kind = l.substr(23);
                    ++games[kind];
                }
                if (open && !L.g->bonusplay) close();
                // No game may keep the turn for long: the player acts within a second or two.
                EXPECT_LT(open ? L.e.time() - since : 0, 30) << "seed " << seed << " " << kind;
                return L.Logged("Level Completed") || L.Logged("Level Failed");
            },
            1200);
        EXPECT_TRUE(done) << "seed " << seed;
        ended += done;
        rolls += static_cast<int>(L.e.log().Count("Rolled"));
        std::printf("seed %2d  %s at %6.1f s\n", seed, L.Logged("Level Completed") ? "completed" : "failed",
                    L.e.time());
    }
    std::printf("levels ended %d of %d; rolls %d\n", ended, seeds, rolls);
    for (auto& [k, n] : games) std::printf("%-22s %4d\n", k.c_str(), n);
    for (auto& [k, t] : longest) std::printf("longest %-20s %5.2f s\n", k.c_str(), t);
}

}  // namespace
}  // namespace bonus_level_test
