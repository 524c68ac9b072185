// The real level scene "casino_level_1", built by the game's own scene
// builder and stepped frame by frame at 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "board/grid_gen.h"
#include "board/selector.h"
#include "board/slot_tracker.h"
#include "board/slot_value.h"
#include "bonus/free_spin_bonus.h"
#include "engine/engine.h"
#include "reels/spinner.h"
#include "scenes/game.h"
#include "scoring/score_tracker.h"

namespace level_test {

constexpr float kStep = 1.f / 60;
// 1024 pixels for 16 world units: 64 pixels a unit, exact in floats.
constexpr int kWidth = 576, kHeight = 1024;

struct Level {
    explicit Level(uint64_t seed, bool autoplay = false)
        : e(eng::EngineOptions{.seed = seed, .width = kWidth, .height = kHeight}) {
        game::Register(e);
        if (autoplay) game::InstallAutoplay(e);
        e.LoadSceneNow("casino_level_1");
        Find();
    }
    void Find() {
        auto& s = e.scene();
        g = s.FindComponent<game::GridGen>();
        spinner = s.FindComponent<game::Spinner>();
        tracker = s.FindComponent<game::ScoreTracker>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) e.Step(kStep);
    }
    void Seconds(double s) { Step(static_cast<int>(std::lround(s * 60))); }
    // Steps until `done` holds or `limit` seconds have passed; true if it held.
    bool Until(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            e.Step(kStep);
        }
        return done();
    }
    // Through the opening: the board is in place and handed to the player.
    bool Open() {
        return Until([&] { return spinner->canselect && g->thebutton->interactable; }, 10);
    }
    bool Idle() const { return g->thebutton->interactable && !spinner->buttonclicked && g->ismatches == 0; }
    static eng::GameObject* Cell(int r, int c) { return game::GridGen::grid[r][c]; }
    static game::SlotTracker& Rec(int r, int c) { return *Cell(r, c)->Get<game::SlotTracker>(); }
    void PressSpin() {
        eng::Vec2 c, sz;
        e.UiRectOf(g->thebutton->gameObject(), c, sz);
        e.input().Tap(c);
        Step(2);
    }
    // Writes a cell's symbol and mark ("Ss" = seven/spin, "Gd" = gem/dice)
    // and its picture, in place, as the reels do.
    void Paint(int r, int c, const std::string& cell) {
        const std::string symbols = "SBLG", marks = "std";
        int kind = static_cast<int>(symbols.find(cell[0]) * 3 + marks.find(cell[1]));
        auto& rec = Rec(r, c);
        rec.firstsymbol = game::KindSymbol(kind);
        rec.bonussymbol = game::KindMark(kind);
        Cell(r, c)->Get<eng::SpriteRenderer>()->sprite = g->slots[kind];
    }
    // A board without a run and without sevens: bar, bell and gem in turn.
    void PaintFiller() {
        const char* sym = "BLG";
        const char* mark = "std";
        for (int r = 0; r < g->sizey; ++r)
            for (int c = 0; c < g->sizex; ++c) Paint(r, c, {sym[(r + c) % 3], mark[(r * 7 + c) % 3]});
    }
    bool Logged(const std::string& line) { return e.log().Contains(line); }

    eng::Engine e;
    game::GridGen* g = nullptr;
    game::Spinner* spinner = nullptr;
    game::ScoreTracker* tracker = nullptr;
};

}  // namespace level_test
