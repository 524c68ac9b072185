// The dice board: the roll button, the dice flight, the marker's steps
// round the ring and the award of free spins.
#include <algorithm>

#include "bonus_fixture.h"

namespace bonus_test {
namespace {

class DiceTest : public BonusFixture {
protected:
    eng::GameObject& Roll() { return *dice().rollbtn; }
    game::FreeSpinButton& Button() { return *Roll().Get<game::FreeSpinButton>(); }
    eng::GameObject& Marker() { return *dice().diceboardmrkr; }

    // Opens the game as the dispatch does.
    void Open() {
        g->bonusplay = true;
        g->bonustype = "dice";
        dice().StartRoutine(dice().EnableDiceGame());
        dice().readytoplaydicegame = true;
        e.Step(kStep);
    }
    void Close() {
        dice().StartRoutine(dice().DisableDiceGame());
        g->bonusplay = false;
        e.Step(kStep);
    }
    // A seed whose first two draws make `total` with the dice's own draw.
    static uint64_t SeedForTotal(int total) {
        for (uint64_t s = 1;; ++s) {
            eng::Random r(s);
            int d1 = r.RangeInt(0, 6), d2 = r.RangeInt(0, 6);
            if (d1 + d2 + 2 == total) return s;
        }
    }
    // Presses the roll button with the dice set to `total`; the seconds until the award.
    double RollTotal(int total) {
        e.random().Seed(SeedForTotal(total));
        e.TapWorld(Roll().position());
        double t0 = e.time();
        EXPECT_TRUE(RunUntil([&] { return !dice().readytoplaydicegame; }, 15));
        EXPECT_EQ(dice().lastTotal(), total);
        return e.time() - t0;
    }
    static int SpaceOf(eng::Vec3 p) {
        for (int k = 0; k < 9; ++k)
            if ((game::FreeSpinBonus::kSpacePoints[k] - p).Length() < 1e-4f) return k;
        return -1;
    }
    long StepSounds() {
        auto& h = dice().markermoveaudio->history;
        return std::count(h.begin(), h.end(), dice().movecompletesound);
    }
    game::BoardValue& Space(int k) {
        return *dice().diceboard->children()[static_cast<size_t>(k)]->Get<game::BoardValue>();
    }
};

TEST_F(DiceTest, EachRollStepsTheMarkerTheTotalRoundTheRingAndAddsTheSpaceItStopsOn) {
    const int values[] = {1, 2, 1, 3, 2, 5, 1, 2, 3};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(Space(k).myboardvalue, values[k]);
    // One game after another; the marker keeps its space in between.
    const int totals[] = {2, 9, 12, 7, 3, 11};
    int at = 0, award = 0;
    long sounds = 0;
    EXPECT_EQ(SpaceOf(Marker().position()), 0);  // the first game starts on space 1
    for (int total : totals) {
        SCOPED_TRACE("total " + std::to_string(total) + " from space " + std::to_string(at + 1));
        Open();
        double took = RollTotal(total);
        at = (at + total) % 9;
        award += values[at];
        EXPECT_EQ(SpaceOf(Marker().position()), at);
        EXPECT_EQ(SpaceOf(dice().currentSpace()), at);
        EXPECT_EQ(Marker().Get<game::BoardMarkerOn>()->markeron, values[at]);
        EXPECT_EQ(dice().boardmarkeron, award);
        EXPECT_TRUE(spinner->freespin);
        sounds += total;
        EXPECT_EQ(StepSounds(), sounds);
        // 1.1 s of flight, 2 s of faces, half a second per step.
        EXPECT_NEAR(took, 1.1 + 2 + 0.5 * total, 0.15);
        // The total stays on show until the board is closed.
        auto* text = dice().rolledtotaltext->Get<eng::TextMesh>();
        EXPECT_TRUE(text->visible);
        EXPECT_EQ(text->text, std::to_string(total));
        Close();
        EXPECT_FALSE(text->visible);
    }
}

TEST_F(DiceTest, ALandingWorthNothingGivesNoFreeSpinsToCountDown) {
    struct Case {
        int before;
        bool freespin;
        int after;
    };
    const Case cases[] = {{0, false, 0}, {2, true, 2}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.before);
        SetUp();
        for (int s = 0; s < 9; ++s) Space(s).myboardvalue = 0;
        dice().boardmarkeron = k.before;
        spinner->freespin = k.before > 0;
        Open();
        RollTotal(4);
        EXPECT_EQ(dice().boardmarkeron, k.after);
        EXPECT_EQ(spinner->freespin, k.freespin);
    }
}

TEST_F(DiceTest, TheButtonTakesOnePressPerGameAndOnlyDuringADiceBonus) {
    // Outside a dice game, or while the board plays another bonus, a press does nothing.
    for (const char* type : {"spin", "treasure"}) {
        g->bonusplay = true;
        g->bonustype = type;
        dice().StartRoutine(dice().EnableDiceGame());
        Steps(2);
        e.TapWorld(Roll().position());
        Steps(2);
        EXPECT_TRUE(Button().canroll) << type;
        EXPECT_FALSE(e.log().Contains("Rolled")) << type;
    }
    Open();
    EXPECT_EQ(Roll().Get<eng::SpriteRenderer>()->sprite, dice().rollact);
    e.TapWorld(Roll().position());
    Steps(2);
    EXPECT_EQ(e.log().Count("Rolled"), 1u);
    EXPECT_FALSE(Button().canroll);
    EXPECT_EQ(Roll().Get<eng::SpriteRenderer>()->sprite, Button().btnina);
    e.TapWorld(Roll().position());  // a second press in the same game
    ASSERT_TRUE(RunUntil([&] { return !dice().readytoplaydicegame; }, 15));
    EXPECT_EQ(e.log().Count("Rolled"), 1u);
    Close();
    // The next game arms the button again.
    Open();
    EXPECT_TRUE(Button().canroll);
    e.TapWorld(Roll().position());
    Steps(2);
    EXPECT_EQ(e.log().Count("Rolled"), 2u);
}

TEST_F(DiceTest, TheDiceFlyRoundTheScreenEdgesAndLandSideBySide) {
    Open();
    e.TapWorld(Roll().position());
    Steps(2);
    auto* d1 = dice().dice1;
    auto* d2 = dice().dice2;
    EXPECT_TRUE(d1->Get<eng::SpriteRenderer>()->visible);
    EXPECT_TRUE(d1->Get<eng::Animator>()->enabled);
    EXPECT_TRUE(d1->Get<eng::Animator>()->GetBool("playitd1"));
    EXPECT_TRUE(d2->Get<eng::Animator>()->GetBool("playitd2"));
    // The logged flight points follow this screen, at 8.2 from the camera.
    auto pts = dice().FlightPoints(kWidth, kHeight);
    EXPECT_TRUE(e.log().Contains("left" + eng::ToString(pts[0])));
    EXPECT_TRUE(e.log().Contains("top" + eng::ToString(pts[2])));
    EXPECT_TRUE(e.log().Contains("right" + eng::ToString(pts[4])));
    EXPECT_NEAR(pts[0].z, -11.8f, 1e-4f);
    EXPECT_NEAR(pts[0].x, -4.5f + 23.f / 64, 1e-4f);
    EXPECT_NEAR(pts[2].y, 8.f, 1e-4f);
    // Die 1 lands after 0.9 s, die 2 after 1.1 s, at their resting points.
    Seconds(0.95);
    EXPECT_FALSE(d1->Get<eng::SpriteRenderer>()->visible);
    EXPECT_TRUE(d1->Get<eng::Animator>()->GetBool("stopitd1"));
    EXPECT_TRUE(dice().rolledd1->Get<eng::SpriteRenderer>()->visible);
    EXPECT_TRUE(d2->Get<eng::SpriteRenderer>()->visible);
    Seconds(0.2);
    EXPECT_FALSE(d2->Get<eng::SpriteRenderer>()->visible);
    EXPECT_TRUE(dice().rolledd2->Get<eng::SpriteRenderer>()->visible);
    EXPECT_LT((d1->position() - eng::Vec3(-1.5f, -2.82f, -11.8f)).Length(), 1e-4f);
    EXPECT_LT((d2->position() - eng::Vec3(1.5f, -2.82f, -11.8f)).Length(), 1e-4f);
    EXPECT_FLOAT_EQ(d1->localScale.x, 3);
    // The large faces match the total once it shows.
    ASSERT_TRUE(RunUntil([&] { return dice().rolledtotaltext->Get<eng::TextMesh>()->visible; }, 4));
    auto face = [&](eng::GameObject* o) {
        for (int k = 0; k < 6; ++k)
            if (o->Get<eng::SpriteRenderer>()->sprite == dice().largedice[static_cast<size_t>(k)]) return k + 1;
        return 0;
    };
    EXPECT_EQ(face(dice().rolledd1) + face(dice().rolledd2), dice().lastTotal());
    EXPECT_FALSE(dice().semiback->Get<eng::SpriteRenderer>()->visible);
    // A different screen moves the flight points but not the resting ones.
    e.SetScreenSize(720, 1280);
    auto wide = dice().FlightPoints(720, 1280);
    EXPECT_NE(wide[4].x, pts[4].x);
}

// The two numbers apart: the total beside "ROLL", the award as "+N FREE
// SPINS" once the marker has landed; both go with the board.
TEST_F(DiceTest, TheTotalReadsAsTheRollAndTheAwardAsFreeSpins) {
    auto* roll = e.scene().Find("DiceRollCaption")->Get<eng::TextMesh>();
    auto* award = e.scene().Find("DiceAwardText")->Get<eng::TextMesh>();
    auto* total = dice().rolledtotaltext->Get<eng::TextMesh>();
    for (int t : {8, 4}) {
        SCOPED_TRACE(t);
        Open();
        EXPECT_FALSE(award->visible);
        const int before = dice().boardmarkeron;
        RollTotal(t);
        e.Step(kStep);
        EXPECT_TRUE(total->visible);
        EXPECT_EQ(total->text, std::to_string(t));
        EXPECT_TRUE(roll->visible);
        EXPECT_EQ(roll->text, "ROLL");
        const int won = dice().boardmarkeron - before;
        EXPECT_TRUE(award->visible);
        EXPECT_EQ(award->text, won > 0 ? "+" + std::to_string(won) + " FREE SPINS" : std::string("NO FREE SPINS"));
        Close();
        e.Step(kStep);
        EXPECT_FALSE(award->visible);
        EXPECT_FALSE(roll->visible);
    }
}

}  // namespace
}  // namespace bonus_test
