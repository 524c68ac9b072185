// A small level for the bonus games: a camera, a board object whose GridGen
// does not run its own level start, the reel set's Spinner, the score
// tracker, and the real wheel, hunt and dice board of the level scene.
// Tests set the board's bonus flags or hand-made tiles and drive the games
// with scripted input, frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "board/grid_gen.h"
#include "board/slot_tracker.h"
#include "board/slot_value.h"
#include "bonus/board_marker_on.h"
#include "bonus/board_value.h"
#include "bonus/credit_bonus.h"
#include "bonus/credit_bonus_box.h"
#include "bonus/free_spin_bonus.h"
#include "bonus/free_spin_button.h"
#include "bonus/prize_wheel_spinner.h"
#include "bonus/wheel_value.h"
#include "engine/engine.h"
#include "reels/spinner.h"
#include "scenes/level/bonus_objects.h"
#include "scoring/score_tracker.h"

namespace bonus_test {

constexpr float kStep = 1.f / 60;
// 1024 pixels for 16 world units: 64 pixels a unit, exact in floats.
constexpr int kWidth = 576, kHeight = 1024;

class BonusFixture : public ::testing::Test {
public:
    eng::Engine e{eng::EngineOptions{.seed = 7, .width = kWidth, .height = kHeight}};
    game::GridGen* g = nullptr;
    game::Spinner* spinner = nullptr;
    game::ScoreTracker* tracker = nullptr;
    game::BonusObjects b;
    eng::GameObject* board = nullptr;

    void SetUp() override {
        e.RegisterScene("bonus", [this](eng::Scene& s) {
            auto& cam = s.Create("Main Camera");
            cam.localPosition = {0, 0, -20};
            cam.Add<eng::Camera>().orthographicSize = 8;
            board = &s.Create("Board");
            g = &board->Add<game::GridGen>();
            g->enabled = false;  // no level start: tests make the tiles they need
            g->voiceover = &board->Add<eng::AudioSource>();
            auto& a = s.engine().assets();
            g->multiplierspin = a.clip("voice_multiplier_spin");
            g->spinagain = a.clip("voice_spin_again");
            g->scorebonus = a.clip("voice_score_bonus");
            g->chooseagain = a.clip("voice_choose_again");
            g->freespinbonus = a.clip("voice_free_spin_bonus");
            g->rollagain = a.clip("voice_roll_again");
            auto& reels = s.Create("Reels");
            spinner = &reels.Add<game::Spinner>();
            spinner->enabled = false;
            auto& coins = s.Create("CoinCollector");
            tracker = &coins.Add<game::ScoreTracker>();
            tracker->enabled = false;
            tracker->progbar = &s.Create("ProgressBar");
            g->coindestroyer = &coins;
            g->reels = &reels;
            b = game::BuildBonusObjects(s, *board, reels, cam);
            g->spinwheel = b.spinwheel;
            g->spinwheelbackground = b.spinwheelbackground;
            g->theactualspinwheel = b.theactualspinwheel;
            g->wheelselector = b.wheelselector;
            g->treasurehunt = b.treasurehunt;
            g->dicegame = b.dicegame;
            spinner->freespins = b.dicegame;
        });
        e.LoadSceneNow("bonus");
        e.Step(kStep);  // every component starts
    }

    game::PrizeWheelSpinner& wheel() { return *b.spinwheel->Get<game::PrizeWheelSpinner>(); }
    game::CreditBonus& hunt() { return *b.treasurehunt->Get<game::CreditBonus>(); }
    game::FreeSpinBonus& dice() { return *b.dicegame->Get<game::FreeSpinBonus>(); }
    eng::GameObject& face() { return *b.theactualspinwheel; }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) e.Step(kStep);
    }
    void Seconds(double s) { Steps(static_cast<int>(std::lround(s * 60))); }
    // Steps until `done` holds; false if it did not within `limit` seconds.
    bool RunUntil(const std::function<bool()>& done, double limit = 60) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            e.Step(kStep);
        }
        return done();
    }

    eng::Vec2 Screen(eng::Vec2 world) { return e.WorldToScreen({world.x, world.y, 0}); }
    // A press at one world point and the release at another, a frame apart each.
    void SwipeWorld(eng::Vec2 from, eng::Vec2 to) {
        e.input().Swipe(Screen(from), Screen(to), 4);
        Steps(6);
    }

    // The board shows the wheel as the dispatch does.
    void OpenWheel() {
        g->bonusplay = true;
        g->bonustype = "spin";
        wheel().swipetospinarrowactive = true;
        wheel().readytorepeat = true;
        e.Step(kStep);
    }

    // A hand-made board: every cell a tile of `symbol`/`mark` with no group.
    void MakeGrid(int rows = 8, int cols = 8) {
        g->sizex = cols;
        g->sizey = rows;
        game::GridGen::grid.assign(static_cast<size_t>(rows), std::vector<eng::GameObject*>(static_cast<size_t>(cols)));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                auto& t = e.scene().Create("slot_" + std::to_string(r) + "_" + std::to_string(c), board);
                auto& rec = t.Add<game::SlotTracker>();
                rec.myindexyis = r;
                rec.myindexxis = c;
                rec.firstsymbol = (r + 2 * c) % 4 == 0   ? "seven"
                                  : (r + 2 * c) % 4 == 1 ? "bar"
                                  : (r + 2 * c) % 4 == 2 ? "bell"
                                                         : "gem";
                rec.bonussymbol = "spin";
                t.Add<game::SlotValue>();
                t.localPosition = {-3.5f + c, 3.5f - r, 1};
                game::GridGen::grid[static_cast<size_t>(r)][static_cast<size_t>(c)] = &t;
            }
        e.Step(kStep);  // tile values start at 0
    }
    eng::GameObject* Tile(int r, int c) { return game::GridGen::grid[static_cast<size_t>(r)][static_cast<size_t>(c)]; }
    game::SlotTracker& Rec(int r, int c) { return *Tile(r, c)->Get<game::SlotTracker>(); }
    int& Value(int r, int c) { return Tile(r, c)->Get<game::SlotValue>()->myscoreisvalue; }
    // Marks tiles as one bonus group, as the scan would, each worth `value`.
    void Group(const std::vector<std::pair<int, int>>& cells, bool horizontal, const std::string& mark, int value) {
        auto [r0, c0] = cells.front();
        std::string id = horizontal ? game::GridGen::GroupId(r0, c0) : game::GridGen::GroupId(c0, r0);
        for (auto [r, c] : cells) {
            (horizontal ? Rec(r, c).horbonusgroup : Rec(r, c).verbonusgroup) = id;
            Rec(r, c).bonussymbol = mark;
            Value(r, c) += value;
        }
    }

    // Every wheel segment gives `v`, so any landing gives it.
    void WheelGives(int v) {
        for (auto* a : wheel().segments()) a->gameObject().Get<game::WheelValue>()->wheelvalue = v;
    }

    size_t LogIndex(const std::string& line) const {
        auto& l = const_cast<eng::Engine&>(e).log().lines();
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i] == line) return i;
        return l.size();
    }
};

}  // namespace bonus_test
