// How the level scene looks at its key moments: tiles drawn only inside the
// board, the table cleared when the level ends, medals in their slots, and
// a HUD whose values read at one size from the first frame.
#include "level/level_fixture.h"
#include "scenes/level/level_values.h"

namespace level_test {
namespace {

bool Inside(const eng::Material& m, eng::Vec2 p, float half) {
    eng::Vec3 c = m.clipTo->position();
    return p.x - half >= c.x - m.clipSize.x * 0.5f - 1e-4f && p.x + half <= c.x + m.clipSize.x * 0.5f + 1e-4f &&
           p.y - half >= c.y - m.clipSize.y * 0.5f - 1e-4f && p.y + half <= c.y + m.clipSize.y * 0.5f + 1e-4f;
}

TEST(LevelLook, TilesDrawOnlyInsideTheBoard) {
    Level L(7);
    ASSERT_TRUE(L.Open());
    // Every settled tile draws through the board's window, and lies wholly in it.
    for (int r = 0; r < L.g->sizey; ++r)
        for (int c = 0; c < L.g->sizex; ++c) {
            auto* sr = Level::Cell(r, c)->Get<eng::SpriteRenderer>();
            ASSERT_NE(sr->material, nullptr) << r << "," << c;
            EXPECT_EQ(sr->material->clipTo, &L.g->gameObject());
            EXPECT_TRUE(Inside(*sr->material, Level::Cell(r, c)->position().xy(), 0.5f)) << r << "," << c;
        }
    // A refilled top-row tile starts three units above its cell, outside the
    // window, so it is not drawn over the progress bar on its way in.
    L.e.scene().Destroy(*Level::Cell(0, 4));
    game::GridGen::grid[0][4] = nullptr;
    L.Step();
    L.g->startnomatches = true;
    L.g->StartRoutine(L.g->Compressor());
    ASSERT_TRUE(L.Until([&] { return Level::Cell(0, 4) != nullptr; }, 2));
    auto* fresh = Level::Cell(0, 4);
    auto* sr = fresh->Get<eng::SpriteRenderer>();
    ASSERT_NE(sr->material, nullptr);
    EXPECT_EQ(sr->material->clipTo, &L.g->gameObject());
    EXPECT_FALSE(Inside(*sr->material, fresh->position().xy(), 0.5f));
    EXPECT_TRUE(sr->visible);
    ASSERT_TRUE(L.Until([&] { return L.g->isfilled == 1; }, 2));
    EXPECT_TRUE(Inside(*sr->material, fresh->position().xy(), 0.5f));
    // The reel strips keep their own window.
    EXPECT_NE(sr->material, L.spinner->masker);
}

}  // namespace
}  // namespace level_test
