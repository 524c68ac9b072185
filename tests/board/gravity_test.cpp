// Gravity and refill in both modes on hand-made boards.
#include <set>

#include "board/hand_board.h"

namespace board_test {
namespace {

// A board with sounds for the animated mode.
struct SoundBoard : HandBoard {
    SoundBoard() {
        auto& a = e.assets();
        g->itemdrop = &board->Add<eng::AudioSource>();
        g->largedrop = &board->Add<eng::AudioSource>();
        g->compdropsound = a.clip("drop_compress");
        g->dropdownsound = a.clip("drop_small");
        g->largerdrop = a.clip("drop_large");
        g->startnomatches = true;
    }
    void Clear(int r, int c) {
        e.scene().Destroy(*Cell(r, c));
        game::GridGen::grid[r][c] = nullptr;
    }
};

TEST(Gravity, AnimatedFallRenamesAndMovesTilesTogether) {
    SoundBoard b;
    // Column 2: rows 7 and 5 cleared, so rows 6 and 0..4 fall. Column 5: row
    // 0 cleared only, nothing falls. Column 6 untouched.
    eng::GameObject* above[8];
    for (int r = 0; r < 8; ++r) above[r] = b.Cell(r, 2);
    eng::GameObject* untouched = b.Cell(3, 6);
    b.Clear(7, 2);
    b.Clear(5, 2);
    b.Clear(0, 5);
    b.e.Step(kStep);  // the cleared tiles are gone

    b.g->StartRoutine(b.g->Compressor());
    // The grid moves at once; the tiles travel over 0.3 s.
    EXPECT_EQ(b.Cell(7, 2), above[6]);
    EXPECT_EQ(b.Cell(6, 2), above[4]);
    EXPECT_EQ(b.Cell(2, 2), above[0]);
    EXPECT_EQ(b.Cell(1, 2), nullptr);
    EXPECT_EQ(b.Cell(0, 2), nullptr);
    EXPECT_EQ(b.Cell(0, 5), nullptr);
    EXPECT_EQ(b.Cell(3, 6), untouched);
    EXPECT_EQ(above[6]->name, "slot_7_2");
    EXPECT_EQ(above[0]->name, "slot_2_2");
    EXPECT_EQ(above[0]->Get<game::SlotTracker>()->myindexyis, 2);
    EXPECT_EQ(above[0]->Get<game::SlotTracker>()->myindexxis, 2);
    EXPECT_EQ(b.Log("get grid at 7:2"), 1u);

    b.e.Step(kStep);
    EXPECT_GT(above[0]->position().y, 1.5f - 0.01f - 2);  // still on its way
    b.Until([&] { return b.g->compressed == 1; }, 1);
    for (int r = 2; r < 8; ++r) {
        eng::Vec3 p = b.Cell(r, 2)->position();
        EXPECT_FLOAT_EQ(p.x, -1.5f);
        EXPECT_NEAR(p.y, 3.5f - r, 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 1);  // moved tiles keep their depth when animated
    }
    EXPECT_FLOAT_EQ(untouched->position().y, 0.5f);
    ASSERT_EQ(b.g->itemdrop->history.size(), 1u);
    EXPECT_EQ(b.g->itemdrop->history[0], b.g->compdropsound);
}

TEST(Gravity, AnimatedRefillDropsRowByRowWithOneSoundEach) {
    SoundBoard b;
    // After the fall: row 0 empty in columns 0, 1 and 2; row 1 empty in column 0.
    b.Clear(7, 0);
    b.Clear(6, 0);
    b.Clear(7, 1);
    b.Clear(7, 2);
    b.e.Step(kStep);
    b.g->StartRoutine(b.g->Compressor());
    ASSERT_TRUE(b.Until([&] { return b.g->compressed == 1; }, 1));
    EXPECT_EQ(b.g->itemdrop->history.size(), 1u);  // the settle sound

    // Row 1 first: one new tile, dropped from three units above its cell.
    auto* fresh = b.Cell(1, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name, "slot_1_0");
    EXPECT_EQ(b.Cell(0, 0), nullptr);  // row 0 waits for row 1 to land
    EXPECT_GT(fresh->position().y, 2.5f);
    EXPECT_TRUE(fresh->Get<eng::SpriteRenderer>()->visible);

    ASSERT_TRUE(b.Until([&] { return b.g->isfilled == 1; }, 2));
    for (int c = 0; c < 3; ++c) EXPECT_NE(b.Cell(0, c), nullptr);
    // Row 1 (one tile): the small drop; row 0 (three tiles): the large one.
    ASSERT_EQ(b.g->itemdrop->history.size(), 2u);
    EXPECT_EQ(b.g->itemdrop->history[1], b.g->dropdownsound);
    ASSERT_EQ(b.g->largedrop->history.size(), 1u);
    EXPECT_EQ(b.g->largedrop->history[0], b.g->largerdrop);
    EXPECT_NEAR(b.Cell(0, 0)->position().y, 3.5f, 1e-4f);
    EXPECT_NEAR(b.Cell(1, 0)->position().y, 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(b.Cell(0, 0)->position().z, 1);
}

TEST(Gravity, SilentModeSettlesAtOnce) {
    HandBoard b;
    b.g->startnomatches = false;
    eng::GameObject* fell = b.Cell(3, 4);
    b.e.scene().Destroy(*b.Cell(6, 4));
    game::GridGen::grid[6][4] = nullptr;
    std::set<eng::GameObject*> before;
    for (auto& row : game::GridGen::grid)
        for (auto* t : row) before.insert(t);

    b.g->StartRoutine(b.g->Compressor());  // gravity, refill and the passes after them, within this call
    EXPECT_EQ(b.g->compressed, 1);
    EXPECT_EQ(b.g->isfilled, 1);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            auto* t = b.Cell(r, c);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->name, "slot_" + std::to_string(r) + "_" + std::to_string(c));
            EXPECT_EQ(t->Get<game::SlotTracker>()->myindexyis, r);
            EXPECT_NEAR(t->position().y, 3.5f - r, 1e-4f);
            if (!before.count(t)) {
                EXPECT_FLOAT_EQ(t->position().z, 1);  // new tiles at depth 1
            }
            // The pass that finds the board settled shows it.
            EXPECT_TRUE(t->Get<eng::SpriteRenderer>()->visible);
        }
    // A tile that fell in silent mode is placed at depth 0.
    if (!fell->IsDestroyed()) {
        EXPECT_EQ(fell->name, "slot_4_4");
        EXPECT_FLOAT_EQ(fell->position().z, 0);
    }
}

TEST(Gravity, EmptyChecker) {
    HandBoard b;
    EXPECT_EQ(b.g->GridEmptyChecker(), 0);
    game::GridGen::grid[2][3] = nullptr;
    game::GridGen::grid[2][5] = nullptr;
    game::GridGen::grid[6][0] = nullptr;
    EXPECT_EQ(b.g->GridEmptyChecker(), 1);
    EXPECT_EQ(b.g->hasempties, 1);
    EXPECT_EQ(b.e.log().Count("Empties found compress"), 2u);  // once per row
}

}  // namespace
}  // namespace board_test
