// Wiring checked at load: every scene of the game comes complete, and a scene
// with a reference left unset, or set to an object without what it must
// carry, says so in exactly one line naming the object, the component and
// the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/grid_gen.h"
#include "bonus/credit_bonus.h"
#include "bonus/free_spin_button.h"
#include "engine/engine.h"
#include "level/level_fixture.h"
#include "progression/level_data.h"
#include "progression/level_select.h"
#include "progression/navigation_buttons.h"
#include "reels/spinner.h"
#include "scenes/game.h"
#include "scenes/scenes.h"
#include "scoring/score_tracker.h"

namespace wiring_test {
namespace {

std::vector<std::string> WiringLines(eng::Engine& e) {
    std::vector<std::string> out;
    for (const auto& line : e.log().lines())
        if (line.rfind("WIRING: ", 0) == 0) out.push_back(line);
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += "\n  " + l;
    return all;
}

TEST(Wiring, EverySceneOfTheGameIsComplete) {
    std::vector<std::string> names = {game::kFirstScene, "LevelMap"};
    {
        eng::Engine e;
        game::Register(e);  // reads the level files
    }
    for (const auto& entry : game::Levels().levels) names.push_back(game::LevelSceneName(entry.first));
    for (int n = 1; n <= 12; ++n)
        EXPECT_NE(std::find(names.begin(), names.end(), game::LevelSceneName(n)), names.end()) << n;
    for (const auto& name : names) {
        eng::Engine e;
        game::Register(e);
        ASSERT_TRUE(e.HasScene(name)) << name;
        e.LoadSceneNow(name);
        ASSERT_EQ(e.sceneName(), name);
        auto lines = WiringLines(e);
        EXPECT_TRUE(lines.empty()) << name << ":" << Joined(lines);
    }
}

void Level1(eng::Scene& s) { game::BuildLevel(s, game::Levels().levels.at(1)); }

// A scene of the game with one thing broken after its builder ran.
struct Broken {
    void (*build)(eng::Scene&);
    std::function<void(eng::Scene&)> breakIt;
    std::string line;
};

TEST(Wiring, ABrokenSceneWritesExactlyItsLine) {
    const Broken cases[] = {
        {Level1, [](eng::Scene& s) { s.FindComponent<game::GridGen>()->reels = nullptr; },
         "WIRING: Board: GridGen.reels is not set"},
        {Level1, [](eng::Scene& s) { s.FindComponent<game::GridGen>()->slots.pop_back(); },
         "WIRING: Board: GridGen.slots has 11 entries, needs 12"},
        {Level1,
         [](eng::Scene& s) {
             auto* sp = s.FindComponent<game::Spinner>();
             sp->gridgenerator = &s.FindComponent<game::ScoreTracker>()->gameObject();
         },
         "WIRING: Reels: Spinner.gridgenerator is \"CoinCollector\", which carries no GridGen"},
        {Level1, [](eng::Scene& s) { s.FindComponent<game::CreditBonus>()->theboxes[2] = nullptr; },
         "WIRING: TreasureHunt: CreditBonus.theboxes[2] is not set"},
        {Level1, [](eng::Scene& s) { s.FindComponent<game::FreeSpinButton>()->gridgen = nullptr; },
         "WIRING: DiceGame/rollbtn: FreeSpinButton.gridgen is not set"},
        {game::BuildLevelMap, [](eng::Scene& s) { s.FindComponent<game::LevelSelect>()->leveldesc = nullptr; },
         "WIRING: levelmarker1: LevelSelect.leveldesc is not set"},
        {game::BuildTitle, [](eng::Scene& s) { s.FindComponent<game::PlayButtonWiggle>()->buttonclicksound = nullptr; },
         "WIRING: PlayButton: PlayButtonWiggle.buttonclicksound is not set"},
    };
    for (const auto& c : cases) {
        eng::Engine e;
        game::Register(e);
        e.RegisterScene("Broken", [&c](eng::Scene& s) {
            c.build(s);
            c.breakIt(s);
        });
        e.LoadSceneNow("Broken");
        auto lines = WiringLines(e);
        EXPECT_EQ(lines, std::vector<std::string>{c.line}) << c.line << "; got:" << Joined(lines);
    }
}

// The guards stay: a level whose coin collector is missing names it at load,
// and its end locks the board instead of judging a score it does not have.
TEST(Wiring, ALevelEndWithoutItsScoreTrackerLocksTheBoard) {
    level_test::Level L(41);
    ASSERT_TRUE(L.Open());
    L.g->coindestroyer = nullptr;
    L.g->StartRoutine(L.g->EndGame());
    L.Seconds(4);
    EXPECT_FALSE(L.spinner->canselect);
    EXPECT_FALSE(L.g->thebutton->interactable);
    EXPECT_FALSE(L.Logged("Level Completed"));
    EXPECT_FALSE(L.Logged("Level Failed"));
    EXPECT_FALSE(L.e.store().HasKey("Level_1_Complete"));
}

}  // namespace
}  // namespace wiring_test
