// A hand-made board: a board object whose GridGen does not run its level
// start, filled with tiles that make no run (bar, bell and gem in turn along
// rows and columns), over which a test writes the cells it needs. Cells are
// written as symbol and mark letters: S(even) B(ar) L (bell) G(em), then
// s(pin) t(reasure) d(ice); "Ss" is kind 0, "Gd" kind 11.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "board/grid_gen.h"
#include "board/slot_tracker.h"
#include "board/slot_value.h"
#include "engine/engine.h"
#include "reels/spinner.h"

namespace board_test {

constexpr float kStep = 1.f / 60;

inline int KindOf(const std::string& cell) {
    const std::string symbols = "SBLG", marks = "std";
    return static_cast<int>(symbols.find(cell[0]) * 3 + marks.find(cell[1]));
}

// Cells written along a row (or down a column) from (row, col).
struct Place {
    int row, col;
    bool down;
    std::string cells;  // "Ss Ss Bt"
};

class HandBoard {
public:
    explicit HandBoard(int sizex = 8, int sizey = 8, uint64_t seed = 3) : e(eng::EngineOptions{.seed = seed}) {
        e.RegisterScene("hand", [&](eng::Scene& s) {
            auto& cam = s.Create("Main Camera");
            cam.localPosition = {0, 0, -20};
            cam.Add<eng::Camera>().orthographicSize = 8;
            board = &s.Create("Board");
            g = &board->Add<game::GridGen>();
            g->enabled = false;
            g->sizex = sizex;
            g->sizey = sizey;
            g->gridstartx = -3.5f;
            g->gridstarty = 3.5f;
            auto& reels = s.Create("Reels");
            spinner = &reels.Add<game::Spinner>();
            g->reels = &reels;
        });
        e.LoadSceneNow("hand");
        game::GridGen::grid.assign(sizey, std::vector<eng::GameObject*>(sizex, nullptr));
        game::GridGen::sizexother = sizex;
        game::GridGen::sizeyother = sizey;
        for (int r = 0; r < sizey; ++r)
            for (int c = 0; c < sizex; ++c) Make(r, c, 3 * (1 + (r + c) % 3) + (r * 7 + c) % 3);
    }
    eng::GameObject& Make(int r, int c, int kind) {
        if (auto* old = game::GridGen::grid[r][c]) e.scene().Destroy(*old);
        return g->MakeTile(kind, r, c, {g->gridstartx + c, g->gridstarty - r, 1}, true);
    }
    void Put(const Place& p) {
        std::istringstream in(p.cells);
        std::string cell;
        for (int k = 0; in >> cell; ++k) Make(p.row + (p.down ? k : 0), p.col + (p.down ? 0 : k), KindOf(cell));
    }
    void Put(const std::vector<Place>& ps) {
        for (auto& p : ps) Put(p);
    }
    bool Until(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            e.Step(kStep);
        }
        return done();
    }
    size_t Log(const std::string& line) { return e.log().Count(line); }
    static eng::GameObject* Cell(int r, int c) { return game::GridGen::grid[r][c]; }
    static game::SlotTracker& Rec(int r, int c) { return *Cell(r, c)->Get<game::SlotTracker>(); }
    static int Value(int r, int c) { return Cell(r, c)->Get<game::SlotValue>()->myscoreisvalue; }

    eng::Engine e;
    eng::GameObject* board = nullptr;
    game::GridGen* g = nullptr;
    game::Spinner* spinner = nullptr;
};

}  // namespace board_test
