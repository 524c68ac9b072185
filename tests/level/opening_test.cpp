// The level's opening over many seeds: a settled board, every cell filled
// and placed, the board in place, the first strip chosen.
#include "level/level_fixture.h"
#include "scenes/level/level_values.h"

namespace level_test {
namespace {

// True if the grid holds three equal symbols in a row or a column.
bool HasRun() {
    auto& grid = game::GridGen::grid;
    // The analyzer cannot see the scene fill the grid it reads here.
    auto sym = [&](int r, int c) {
        return grid[r][c]->Get<game::SlotTracker>()->firstsymbol;  // NOLINT(clang-analyzer-core.CallAndMessage)
    };
    int rows = static_cast<int>(grid.size()), cols = static_cast<int>(grid[0].size());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (c + 2 < cols && sym(r, c) == sym(r, c + 1) && sym(r, c) == sym(r, c + 2)) return true;
            if (r + 2 < rows && sym(r, c) == sym(r + 1, c) && sym(r, c) == sym(r + 2, c)) return true;
        }
    return false;
}

TEST(LevelOpening, ManySeedsSettleShowAndPlaceTheBoard) {
    for (uint64_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Level L(seed);
        L.Step();  // the first frame: the board is settled within the level start
        ASSERT_EQ(game::GridGen::grid.size(), 8u);
        EXPECT_FALSE(HasRun());
        EXPECT_TRUE(L.Cell(0, 0)->Get<eng::SpriteRenderer>()->visible);
        EXPECT_FALSE(L.g->startnomatches);

        ASSERT_TRUE(L.Open());
        EXPECT_TRUE(L.g->startnomatches);
        EXPECT_EQ(L.g->gameObject().position(), (eng::Vec3{0, 0, 0}));
        EXPECT_FLOAT_EQ(game::GridGen::gridstartxother, -3.5f);
        EXPECT_FLOAT_EQ(game::GridGen::gridstartyother, 3.5f);
        EXPECT_FALSE(HasRun());
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                auto* t = L.Cell(r, c);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->name, "slot_" + std::to_string(r) + "_" + std::to_string(c));
                EXPECT_EQ(t->parent(), &L.g->gameObject());
                EXPECT_EQ(L.Rec(r, c).myindexyis, r);
                EXPECT_EQ(L.Rec(r, c).myindexxis, c);
                eng::Vec3 p = t->position();
                EXPECT_EQ(p.xy(), (eng::Vec2{-3.5f + c, 3.5f - r}));
                // Depth 1 as made; a tile that fell while the board settled stands at 0.
                EXPECT_TRUE(p.z == 1 || p.z == 0) << p.z;
                EXPECT_TRUE(t->Get<eng::SpriteRenderer>()->visible);
            }
        auto& lines = L.e.log().lines();
        auto start = std::find(lines.begin(), lines.end(), "Start matching initial board");
        ASSERT_NE(start, lines.end());
        EXPECT_NE(std::find(start, lines.end(), "No matches found return control"), lines.end());
        EXPECT_FALSE(L.Logged("Matches found") && L.tracker->won != 0);  // the opening never pays
        EXPECT_EQ(L.tracker->won, 0);
        EXPECT_TRUE(L.e.scene().FindWithTag("Coin").empty());
    }
}

TEST(LevelOpening, PanelsBannersAndMedalsAtRest) {
    Level L(5);
    L.Step();
    EXPECT_FALSE(L.g->successscreen->activeSelf());
    EXPECT_FALSE(L.g->levelcompletebanner->activeSelf());
    EXPECT_FALSE(L.g->levelfailedbanner->activeSelf());
    EXPECT_EQ(L.g->successscreen->position(), game::level::successscreenpark);
    for (auto* m : {L.g->bronze, L.g->silver, L.g->gold}) {
        EXPECT_EQ(m->localScale, (eng::Vec3{1.25f, 1.25f, 1}));
        EXPECT_FALSE(m->Get<eng::SpriteRenderer>()->visible);
    }
    // Flags at the first frame.
    EXPECT_FALSE(L.spinner->canselect);
    EXPECT_FALSE(L.spinner->pressedmatchcount);
    EXPECT_FALSE(L.spinner->freespin);
    EXPECT_EQ(L.tracker->credtracker, L.tracker->startingcredits);
    EXPECT_EQ(L.tracker->bettracker, L.tracker->startingbet);
    EXPECT_EQ(L.g->dicegame->Get<game::FreeSpinBonus>()->boardmarkeron, 0);
    EXPECT_EQ(L.tracker->startingcredits % L.tracker->startingbet, 0);
    EXPECT_EQ(L.tracker->targetscore, 1000);
    EXPECT_EQ(L.tracker->targettext->text, "Target: 1000");

    // The objective panel drops in, stays, leaves; only then may the player act.
    auto* panel = L.g->objectivebox;
    ASSERT_TRUE(L.Until([&] { return panel->position().y == 0; }, 3));
    EXPECT_FALSE(L.g->thebutton->interactable);
    EXPECT_FALSE(L.spinner->canselect);
    ASSERT_TRUE(L.Open());
    EXPECT_EQ(panel->position(), (eng::Vec3{0, -15, -6.56f}));
    EXPECT_FALSE(panel->Get<eng::SpriteRenderer>()->visible);
    EXPECT_EQ(L.g->thebuttonimage->sprite, L.g->activespinimage);

    // The first strip is chosen for the player: the bottom row around column 4.
    auto* frame = L.e.scene().Find("selector(Clone)");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->position(), (eng::Vec3{0.5f, -3.5f, 0}));
    EXPECT_EQ(L.e.scene().Find("Reels")->position(), (eng::Vec3{0.5f, -3.5f, 0}));
    EXPECT_EQ(game::Selector::selectedyindex1, 7);
    EXPECT_EQ(game::Selector::selectedxindex1, 3);
    EXPECT_EQ(game::Selector::selectedxindex2, 4);
    EXPECT_EQ(game::Selector::selectedxindex3, 5);
}

TEST(LevelOpening, TapBeforeTheOpeningEndsDoesNothing) {
    Level L(6);
    L.Seconds(1.5);
    ASSERT_FALSE(L.spinner->canselect);
    L.e.TapWorld(L.Cell(2, 2)->position());
    L.Step(3);
    EXPECT_EQ(L.e.scene().Find("selector(Clone)"), nullptr);
}

}  // namespace
}  // namespace level_test
