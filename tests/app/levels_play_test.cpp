// Levels other than the first as the built-in player meets them: boards of
// 7 x 7 and 9 x 9 play to their end, and a completed level 2 unlocks level 3
// on the map with the walk, the burst, the new marker and level 2's medal.
#include <gtest/gtest.h>

#include "board/grid_gen.h"
#include "engine/engine.h"
#include "progression/level_controller.h"
#include "progression/level_data.h"
#include "scenes/game.h"
#include "tools/balance/level_run.h"

namespace {

using game::LevelData;

// Swaps the game's levels for the test's own while it lives.
class OwnLevels {
public:
    explicit OwnLevels(const std::vector<LevelData>& levels) : saved_(game::Levels()) {
        game::LevelCatalog c;
        for (auto& l : levels) c.levels[l.number] = l;
        game::SetLevels(c);
    }
    ~OwnLevels() { game::SetLevels(saved_); }

private:
    game::LevelCatalog saved_;
};

LevelData Level(int n, int columns, int rows) {
    LevelData l;
    l.number = n;
    l.sizex = columns;
    l.sizey = rows;
    return l;
}

void Step(eng::Engine& e, double seconds) {
    for (double until = e.time() + seconds; e.time() < until && !e.quitRequested();) e.Step(1.f / 60);
}

struct SizeCase {
    int columns, rows;
};

class BoardSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BoardSize, PlaysToItsEndWithTheBoardCentred) {
    const auto [columns, rows] = GetParam();
    OwnLevels own({Level(1, 8, 8), Level(2, columns, rows)});
    for (uint64_t seed : {1u, 2u}) {
        eng::Engine e(eng::EngineOptions{.seed = seed});
        game::Register(e);
        game::InstallAutoplay(e);
        e.LoadSceneNow("casino_level_2");
        Step(e, 900);
        ASSERT_TRUE(e.quitRequested()) << "seed " << seed << ": the level did not end";
        EXPECT_TRUE(e.log().Contains("Level Completed") || e.log().Contains("Level Failed"));
        ASSERT_EQ(static_cast<int>(game::GridGen::grid.size()), rows);
        ASSERT_EQ(static_cast<int>(game::GridGen::grid[0].size()), columns);
        // The board rests at (0, 0): its corner tiles stand half a board from
        // the centre, and every cell holds a tile.
        EXPECT_FLOAT_EQ(game::GridGen::gridstartxother, -(columns - 1) * 0.5f);
        EXPECT_FLOAT_EQ(game::GridGen::gridstartyother, (rows - 1) * 0.5f);
        auto* last = game::GridGen::grid[static_cast<size_t>(rows - 1)][static_cast<size_t>(columns - 1)];
        ASSERT_NE(last, nullptr);
        EXPECT_FLOAT_EQ(last->position().x, (columns - 1) * 0.5f);
        EXPECT_FLOAT_EQ(last->position().y, -(rows - 1) * 0.5f);
        EXPECT_EQ(last->name, "slot_" + std::to_string(rows - 1) + "_" + std::to_string(columns - 1));
        // The result is recorded for level 2.
        if (e.log().Contains("Level Completed")) {
            EXPECT_EQ(e.store().GetString("Level_2_Complete"), "True");
            EXPECT_EQ(e.store().GetInt("unlocked_level"), 3);
            EXPECT_FALSE(e.store().HasKey("Level_1_Complete"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardSize, ::testing::Values(SizeCase{7, 7}, SizeCase{9, 9}, SizeCase{7, 9}),
                         [](const auto& info) {
                             return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

TEST(LevelUnlock, ACompletedLevelTwoUnlocksLevelThreeOnTheMap) {
    LevelData easy = Level(2, 8, 8);
    easy.targetscore = 1;  // any score passes
    easy.secondscore = 2;
    easy.thirdscore = 3;  // and wins gold
    OwnLevels own({Level(1, 8, 8), easy, Level(3, 8, 8)});
    eng::Engine e(eng::EngineOptions{.seed = 5});
    game::Register(e);
    // Level 1 done before, so level 2 is open.
    e.store().SetString("From_Level", "False");
    e.store().SetInt("unlocked_level", 2);
    e.store().SetString("unlocked_level_anim_2", "False");
    game::InstallAutoplay(e);
    e.LoadSceneNow("casino_level_2");
    Step(e, 900);
    ASSERT_TRUE(e.log().Contains("Level Completed"));
    auto& p = e.store();
    EXPECT_EQ(p.GetString("From_Level"), "True");
    EXPECT_EQ(p.GetString("Level_2_Complete"), "True");
    EXPECT_EQ(p.GetInt("unlocked_level"), 3);
    EXPECT_EQ(p.GetString("unlocked_level_anim_3"), "True");
    EXPECT_EQ(p.GetInt("Levels_Complete"), 2);
    EXPECT_EQ(p.GetString("Coins_Level_2"), "Gold");
    EXPECT_FALSE(p.HasKey("Coins_Level_1"));

    // The map: gold coins beside level 2, the walk from level 2 to 3, then the
    // burst, level 3's marker and its highlight.
    // (The player has stopped: its run ended on the result.)
    eng::Engine& map = e;
    map.LoadSceneNow("LevelMap");
    map.Step(1.f / 60);  // the map starts
    auto* controller = map.scene().FindComponent<game::LevelController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(map.store().GetString("unlocked_level_anim_3"), "False");
    EXPECT_EQ(map.store().GetString("From_Level"), "False");
    auto* player = map.scene().Find("playermarker");
    ASSERT_NE(player, nullptr);
    const eng::Vec3 from = controller->PlayerOn(2);
    EXPECT_LT((player->position() - from).Length(), 1e-3f);
    double walkedAt = -1, markerAt = -1;
    for (int i = 1; i < 6 * 60; ++i) {
        map.Step(1.f / 60);
        auto* pm = map.scene().Find("playermarker");
        if (walkedAt < 0 && pm && (pm->position() - controller->PlayerOn(3)).Length() < 1e-3f) walkedAt = map.time();
        if (markerAt < 0 && map.scene().Find("levelmarker3")) markerAt = map.time();
    }
    EXPECT_GT(walkedAt, 2.0);  // three coins of 0.3 s, then the 2 s walk
    EXPECT_GE(markerAt, walkedAt - 1e-6);
    int coins = 0;
    for (auto& o : map.scene().objects())
        if (!o->IsTemplate() && o->name.find("coin(Clone)") != std::string::npos) {
            ++coins;
            EXPECT_LT((o->position() - controller->CoinBeside(2, 0)).Length(), 0.5f);
        }
    EXPECT_EQ(coins, 3);
    auto* marker3 = map.scene().Find("levelmarker3");
    ASSERT_NE(marker3, nullptr);
    EXPECT_LT((marker3->position() - controller->MarkerAt(3)).Length(), 1e-3f);
    EXPECT_EQ(marker3->GetInChildren<eng::TextMesh>()->text, "3");
    EXPECT_FALSE(map.scene().Find("lockedspot3"));
    EXPECT_TRUE(map.scene().Find("lockedspot4"));
    EXPECT_TRUE(map.scene().Find("levelmarker2"));
    auto* copy = map.scene().Find("playermarker(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_LT((copy->position() - controller->PlayerOn(3)).Length(), 1e-3f);
}

}  // namespace

namespace {

// The simulator's one level: the real scene played by the built-in player,
// measured as the game played it.
TEST(BalanceRun, MeasuresTheLevelAsItWasPlayed) {
    LevelData l = Level(1, 8, 8);
    l.startingcredits = 150;  // six paid spins
    OwnLevels own({l});
    for (auto player : {game::AutoPlayer::Best, game::AutoPlayer::Random}) {
        auto r = game::balance::PlayOneLevel(1, 4, player, "");
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.paidSpins, 6);
        EXPECT_GT(r.seconds, 6 * 3.0);
        EXPECT_EQ(r.won, r.score >= 1000);
        const int medal = !r.won ? 0 : r.score >= l.thirdscore ? 3 : r.score >= l.secondscore ? 2 : 1;
        EXPECT_EQ(r.medal, medal);
        // The same seed plays the same level again.
        auto again = game::balance::PlayOneLevel(1, 4, player, "");
        EXPECT_EQ(again.score, r.score);
        EXPECT_EQ(again.bonusGames, r.bonusGames);
        EXPECT_DOUBLE_EQ(again.seconds, r.seconds);
    }
}

}  // namespace
