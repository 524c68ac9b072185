// A bounded random-input campaign: random fingers with the built-in player
// playing, from every first scene, for ten minutes of game time per seed.
// Nothing may crash or trip the sanitizers, every level the player enters
// ends, and from the title a level ends at least every 400 s of game time
// (time in a menu, and a level left through its menu, aside).
// (tools/monkey.sh runs a long campaign of the real program.)
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "scenes/game.h"
#include "tools/monkey/monkey.h"

namespace {

constexpr double kGameSeconds = 600;
constexpr double kMostWithoutALevelEnd = 400;
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSeedsPerGroup = 5;  // 6 groups: 30 seeds in the sanitizer build
#else
constexpr int kSeedsPerGroup = 2;  // and a sample of 12 in the release build
#endif

struct Campaign {
    int levelEnds = 0, levelsEntered = 0;
};

// One seed: returns what happened; failures are reported as they occur.
Campaign RunSeed(uint64_t seed) {
    const char* firsts[] = {game::kFirstScene, "LevelMap", "casino_level_1"};
    const std::string first = firsts[seed % 3];
    SCOPED_TRACE("monkey seed " + std::to_string(seed) + " from " + first);
    eng::Engine e(eng::EngineOptions{.seed = seed});
    game::Register(e);
    game::InstallAutoplay(e);
    game::InstallMonkey(e, seed);
    Campaign c;
    double lastEnd = 0, levelSince = -1;
    e.log().listeners.push_back([&](const std::string& line) {
        if (line == "Level Completed" || line == "Level Failed") {
            ++c.levelEnds;
            lastEnd = e.time();
            levelSince = -1;
        }
    });
    e.LoadSceneNow(first);
    long long loads = -1;
    // Game time stands still while a menu pauses the level (the fingers and the back key may open
    // one), so the checks below leave that time out; the run itself is bounded by steps taken.
    bool menuSeen = false;
    while (e.runTime() < kGameSeconds && !e.quitRequested()) {
        const bool inMenu = e.paused();
        e.Step(1.f / 60);
        menuSeen = menuSeen || e.paused();
        if (e.sceneLoads() != loads) {
            loads = e.sceneLoads();
            if (inMenu) lastEnd = e.time();  // left through the menu (RESTART, MAP): the count starts again
            if (e.sceneName().rfind("casino_level_", 0) == 0) {
                ++c.levelsEntered;
                levelSince = e.time();
            } else {
                levelSince = -1;  // left: after its end, or from the pause menu
            }
        }
        if (levelSince >= 0 && e.time() - levelSince > kMostWithoutALevelEnd) {
            ADD_FAILURE() << "a level entered at " << levelSince << " s had not ended at " << e.time() << " s";
            break;
        }
        if (first == game::kFirstScene && e.time() - lastEnd > kMostWithoutALevelEnd) {
            ADD_FAILURE() << "no level end from " << lastEnd << " s to " << e.time() << " s";
            break;
        }
    }
    // A menu the fingers opened may hold the level past the run's steps (or leave it for the map).
    if (first == "casino_level_1" && !menuSeen) {
        EXPECT_TRUE(e.quitRequested()) << "the player's level did not end";
    }
    return c;
}

class MonkeyCampaign : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyCampaign, RandomFingersWithThePlayerNeverStopTheGame) {
    int ends = 0, entered = 0;
    for (int i = 0; i < kSeedsPerGroup; ++i) {
        const uint64_t seed = static_cast<uint64_t>(GetParam()) * 100 + static_cast<uint64_t>(i) + 1;
        const Campaign c = RunSeed(seed);
        ends += c.levelEnds;
        entered += c.levelsEntered;
        if (HasFailure()) break;
    }
    EXPECT_GT(ends, 0);
    std::printf("monkey group %d: %d seeds, %d levels entered, %d level ends\n", GetParam(), kSeedsPerGroup, entered,
                ends);
}

INSTANTIATE_TEST_SUITE_P(Groups, MonkeyCampaign, ::testing::Range(0, 6));

}  // namespace
