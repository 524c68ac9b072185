// A turn on the real level: strip selection, payment and free spins, the
// reels and the match pass they start.
#include <algorithm>

#include "level/level_fixture.h"

namespace level_test {
namespace {

// Plays turns on a whole level through taps, spin presses and frame steps, then reads back what
// they leave in the selector's static indices, the spinner and the tracker. A tap puts one
// selection frame and the reel set over a strip of three cells. A press then takes the bet or a
// free spin and writes the coming symbols into the hidden cells, and the last reel to stop starts
// the match pass. Every test opens its own seeded level first, since taps and presses count only
// once the board is ready.
struct TapCase {
    int row, col;
    int first;         // left column of the strip chosen
    eng::Vec3 centre;  // where the frame and the reel set go
};

TEST(Selection, EdgesAndCentre) {
    // The strip is centred on the tapped column but kept on the board, so the left column stays
    // within 0 to 5. A tap at row 4, column 7 gives left column 5 and middle column 6, hence x = 6
    // - 3.5 = 2.5 and y = 3.5 - 4 = -0.5.
    const TapCase cases[] = {
        {4, 0, 0, {-2.5f, -0.5f, 0}}, {4, 7, 5, {2.5f, -0.5f, 0}}, {4, 3, 2, {-0.5f, -0.5f, 0}},
        {0, 1, 0, {-2.5f, 3.5f, 0}},  {7, 6, 5, {2.5f, -3.5f, 0}},
    };
    // One level serves all the cases, so from the second tap on there is an earlier frame to
    // replace.
    Level L(11);
    ASSERT_TRUE(L.Open());
    for (const auto& tc : cases) {
        SCOPED_TRACE(std::to_string(tc.row) + "," + std::to_string(tc.col));
        L.e.TapWorld(L.Cell(tc.row, tc.col)->position());
        L.Step(2);
        auto frames = 0;
        for (auto& o : L.e.scene().objects())
            if (o->name == "selector(Clone)" && !o->IsDestroyed()) ++frames;
        EXPECT_EQ(frames, 1);  // a second tap leaves one frame, over the new strip
        auto* frame = L.e.scene().Find("selector(Clone)");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->position(), tc.centre);
        EXPECT_EQ(L.e.scene().Find("Reels")->position(), tc.centre);
        EXPECT_EQ(game::Selector::selectedxindex1, tc.first);
        EXPECT_EQ(game::Selector::selectedxindex2, tc.first + 1);
        EXPECT_EQ(game::Selector::selectedxindex3, tc.first + 2);
        EXPECT_EQ(game::Selector::selectedyindex1, tc.row);
        EXPECT_EQ(game::Selector::selectedyindex2, tc.row);
        EXPECT_EQ(game::Selector::selectedyindex3, tc.row);
    }
}

TEST(Selection, TapWhileSelectionIsOffChangesNothing) {
    Level L(12);
    ASSERT_TRUE(L.Open());
    L.e.TapWorld(L.Cell(2, 2)->position());
    L.Step(2);
    auto* frame = L.e.scene().Find("selector(Clone)");
    // With selection on, the next tap would choose columns 5 to 7 of row 5. The values expected
    // below are still those of the tap at row 2, column 2: left column 1, centre (-1.5, 1.5).
    L.spinner->canselect = false;
    L.e.TapWorld(L.Cell(5, 6)->position());
    L.Step(2);
    EXPECT_EQ(L.e.scene().Find("selector(Clone)"), frame);
    EXPECT_EQ(frame->position(), (eng::Vec3{-1.5f, 1.5f, 0}));
    EXPECT_EQ(L.e.scene().Find("Reels")->position(), (eng::Vec3{-1.5f, 1.5f, 0}));
    EXPECT_EQ(game::Selector::selectedxindex1, 1);
    EXPECT_EQ(game::Selector::selectedyindex1, 2);
}

TEST(ReelSpin, PressChargesTheBetBeforeAnyReelMoves) {
    Level L(13);
    ASSERT_TRUE(L.Open());
    int credits = L.tracker->credtracker;
    // Called directly with no frame stepped afterwards, so everything checked below must happen
    // inside the call itself.
    L.spinner->ButtonClicker();
    EXPECT_EQ(L.tracker->credtracker, credits - L.tracker->bettracker);
    eng::Vec3 reels = L.spinner->gameObject().position();
    for (auto* h : {L.spinner->reel1, L.spinner->reel2, L.spinner->reel3})
        EXPECT_EQ(h->position(), (eng::Vec3{reels.x - 1, reels.y, 0}));
    EXPECT_TRUE(L.spinner->pressedmatchcount);
}

TEST(ReelSpin, ThreeFreeSpinsThenAPaidOne) {
    Level L(14);
    ASSERT_TRUE(L.Open());
    auto* dice = L.g->dicegame->Get<game::FreeSpinBonus>();
    dice->boardmarkeron = 3;
    L.spinner->freespin = true;
    int credits = L.tracker->credtracker;
    // Free spins left after each press. The third press uses the last one and clears the flag yet
    // costs nothing; only the fourth is paid for.
    const int left[] = {2, 1, 0, 0};
    for (int press = 0; press < 4; ++press) {
        SCOPED_TRACE("press " + std::to_string(press + 1));
        L.spinner->ButtonClicker();
        EXPECT_EQ(dice->boardmarkeron, left[press]);
        EXPECT_EQ(L.spinner->freespin, press < 2);
        EXPECT_EQ(L.tracker->credtracker, press < 3 ? credits : credits - L.tracker->bettracker);
        // The label is compared only after a frame has run. It returns to the bet, at the larger
        // scale, on the third press, while that free spin is still turning.
        L.Step();
        EXPECT_EQ(L.tracker->bet->text,
                  press < 2 ? "Free Spins " + std::to_string(left[press]) : std::to_string(L.tracker->bettracker));
        EXPECT_FLOAT_EQ(L.tracker->bet->gameObject().localScale.x, press < 2 ? 0.3f : 0.7f);
        // Let the turn run out (a bonus game it opens is closed by hand).
        L.Until([&] { return !L.spinner->buttonclicked; }, 5);
        L.Until([&] { return L.g->thebutton->interactable || L.g->bonusplay; }, 20);
    }
}

TEST(ReelSpin, ReelsStopInOrderAndOnlyThenThePassStarts) {
    Level L(15);
    ASSERT_TRUE(L.Open());
    L.e.TapWorld(L.Cell(3, 4)->position());
    L.Step(2);
    // Counted as a difference, so passes logged before this press do not matter.
    size_t passesBefore = L.e.log().Count("Matching");
    L.PressSpin();
    ASSERT_TRUE(L.spinner->buttonclicked);
    double pressed = L.e.time() - kStep;  // the click came on the last frame's release
    auto* strip = L.spinner->reel3->children().back();
    EXPECT_EQ(strip->Get<eng::SpriteRenderer>()->material->name, "Masker");
    EXPECT_EQ(strip->Get<eng::SpriteRenderer>()->material->clipTo, &L.spinner->gameObject());

    // The new symbols are in the cells while the reels still spin; the cells are hidden.
    eng::GameObject* holders[3] = {L.spinner->reel1, L.spinner->reel2, L.spinner->reel3};
    // The tap at column 4 chose columns 3 to 5. The last child of each holder is the symbol its
    // reel will stop on, so the result is settled before the reels finish.
    for (int k = 0; k < 3; ++k) {
        auto* cell = L.Cell(3, 3 + k);
        auto* last = holders[k]->children().back()->Get<game::SlotTracker>();
        EXPECT_EQ(L.Rec(3, 3 + k).firstsymbol, last->firstsymbol);
        EXPECT_EQ(L.Rec(3, 3 + k).bonussymbol, last->bonussymbol);
        EXPECT_EQ(cell->Get<eng::SpriteRenderer>()->sprite,
                  holders[k]->children().back()->Get<eng::SpriteRenderer>()->sprite);
        EXPECT_FALSE(cell->Get<eng::SpriteRenderer>()->visible);
        EXPECT_EQ(holders[k]->children().size(), game::Spinner::kStripLength[k]);
    }

    // Zero means not stopped yet; the first frame that sees a reel's flag set records its time
    // since the press.
    double stopped[3] = {0, 0, 0};
    bool* done[3] = {&L.spinner->donereel1, &L.spinner->donereel2, &L.spinner->donereel3};
    while (L.spinner->buttonclicked && L.e.time() < pressed + 5) {
        L.Step();
        for (int k = 0; k < 3; ++k) {
            if (*done[k] && stopped[k] == 0) stopped[k] = L.e.time() - pressed;
            if (!*done[k]) {
                EXPECT_FALSE(L.Cell(3, 3 + k)->Get<eng::SpriteRenderer>()->visible);
            }
        }
        if (!L.spinner->donereel3) {
            EXPECT_EQ(L.e.log().Count("Matching"), passesBefore);
        }
    }
    float speed = static_cast<float>(L.spinner->speed);
    for (int k = 0; k < 3; ++k) {
        // A reel's stopping time is its depth divided by the speed. The lower bound allows for
        // rounding, the upper one for up to three frames, as a stop is only seen at a frame's end.
        EXPECT_GE(stopped[k], game::Spinner::kStopDepth[k] / speed - 1e-3) << k;
        EXPECT_LE(stopped[k], game::Spinner::kStopDepth[k] / speed + 3 * kStep) << k;
        EXPECT_TRUE(L.Cell(3, 3 + k)->Get<eng::SpriteRenderer>()->visible);
        EXPECT_TRUE(holders[k]->children().empty() || holders[k]->children().front()->IsDestroyed());
    }
    EXPECT_LT(stopped[0], stopped[1]);
    EXPECT_LT(stopped[1], stopped[2]);
    EXPECT_EQ(L.e.log().Count("Matching"), passesBefore + 1);
    EXPECT_TRUE(L.spinner->canselect);
    EXPECT_FALSE(L.spinner->spinsound->isPlaying());
    EXPECT_EQ(L.spinner->slotset->history.size(), 3u);  // one stop sound per reel
}

}  // namespace
}  // namespace level_test
