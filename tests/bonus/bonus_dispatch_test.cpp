// The bonus stage of a pass on a hand-made board: which game each group
// opens, in what order, with which voice, and what the result does to the
// group's tiles and the score. The games are played by the built-in player.
#include "bonus_fixture.h"
#include "tools/autoplay/autoplay_parts.h"

namespace bonus_test {
namespace {

class DispatchTest : public BonusFixture {
protected:
    game::MatchPass pass;

    void SetUp() override {
        BonusFixture::SetUp();
        MakeGrid();
    }
    // Runs the stage as a pass does, the built-in player playing each game.
    bool RunStage(double limit = 60) {
        g->bonuscountrepeatspin = g->bonuscountrepeattreasure = g->bonuscountrepeatdice = 0;
        pass = game::MatchPass{};
        auto h = g->StartRoutine(g->BonusStage(pass));
        double until = 0;
        return RunUntil(
            [&] {
                if (e.time() >= until && e.input().Idle() && game::autoplay::PlayBonus(e)) until = e.time() + 0.3;
                return h->done;
            },
            limit);
    }
    std::vector<const eng::AudioClip*> Voices() { return g->voiceover->history; }
    void ClearGroups() {
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) Rec(r, c).horbonusgroup = Rec(r, c).verbonusgroup = "none";
    }
};

TEST_F(DispatchTest, ASpinGroupOfThreeWithAWheelResultOfThreePays60PerTile) {
    Group({{2, 1}, {2, 2}, {2, 3}}, true, "spin", 20);
    WheelGives(3);
    ASSERT_TRUE(RunStage());
    for (int c : {1, 2, 3}) EXPECT_EQ(Value(2, c), 60) << c;
    EXPECT_EQ(Value(2, 4), 0);  // outside the group
    EXPECT_TRUE(e.log().Contains("we should get here for spin horizontal"));
    EXPECT_EQ(Voices(), std::vector<const eng::AudioClip*>{g->multiplierspin});
    EXPECT_FALSE(g->bonusplay);
    EXPECT_FALSE(wheel().donespin);
    EXPECT_FALSE(b.theactualspinwheel->Get<eng::SpriteRenderer>()->visible);
    EXPECT_FALSE(b.spinwheelbackground->Get<eng::SpriteRenderer>()->visible);
    EXPECT_FALSE(b.wheelselector->Get<eng::SpriteRenderer>()->visible);
}

TEST_F(DispatchTest, RepeatedWheelsInAPassAreAnnouncedAsAgainAndTheNextPassStartsAfresh) {
    Group({{2, 1}, {2, 2}, {2, 3}}, true, "spin", 20);
    Group({{5, 4}, {5, 5}, {5, 6}}, true, "spin", 20);
    WheelGives(2);
    ASSERT_TRUE(RunStage());
    EXPECT_EQ(Voices(), (std::vector<const eng::AudioClip*>{g->multiplierspin, g->spinagain}));
    EXPECT_EQ(e.log().Count("we should get here for spin horizontal"), 2u);
    EXPECT_EQ(g->bonuscountrepeatspin, 2);
    // The next pass (its counters reset) announces its first wheel afresh.
    ClearGroups();
    Group({{6, 0}, {7, 0}, {5, 0}}, false, "spin", 20);
    ASSERT_TRUE(RunStage());
    EXPECT_EQ(Voices(), (std::vector<const eng::AudioClip*>{g->multiplierspin, g->spinagain, g->multiplierspin}));
    EXPECT_TRUE(e.log().Contains("we should get here for spin vertical"));
}

TEST_F(DispatchTest, AHorizontalAndAVerticalSpinGroupSharingATileMultiplyItTwice) {
    Group({{3, 2}, {3, 3}, {3, 4}}, true, "spin", 20);
    Group({{3, 3}, {4, 3}, {5, 3}}, false, "spin", 20);
    WheelGives(2);
    ASSERT_TRUE(RunStage());
    EXPECT_EQ(Value(3, 3), 40 * 2 * 2);
    for (auto [r, c] : {std::pair{3, 2}, {3, 4}, {4, 3}, {5, 3}}) EXPECT_EQ(Value(r, c), 40) << r << "," << c;
    EXPECT_LT(LogIndex("we should get here for spin horizontal"), LogIndex("we should get here for spin vertical"));
}

TEST_F(DispatchTest, TreasureBeforeDiceInOnePassAndThePrizeGoesToTheScore) {
    tracker->targetscore = 100000;  // the prize stays in the first band
    tracker->secondscore = 200000;
    tracker->thirdscore = 300000;
    Group({{1, 4}, {1, 5}, {1, 6}}, true, "treasure", 20);
    Group({{4, 0}, {5, 0}, {6, 0}}, false, "dice", 20);
    ASSERT_TRUE(RunStage());
    size_t treasure = LogIndex("we should get here for treasure horizontal");
    size_t diceAt = LogIndex("we should get here for dice vertical");
    size_t rolled = LogIndex("Rolled");
    ASSERT_LT(treasure, e.log().lines().size());
    EXPECT_LT(treasure, diceAt);
    EXPECT_LT(diceAt, rolled);
    EXPECT_EQ(Voices(), (std::vector<const eng::AudioClip*>{g->scorebonus, g->freespinbonus}));
    EXPECT_GE(hunt().clickedonesvalue, 100);
    EXPECT_EQ(tracker->won, hunt().clickedonesvalue);
    // The tiles keep their values: the prize is not spread over coins.
    EXPECT_EQ(Value(1, 5), 20);
    // Both games are closed, free spins are won.
    EXPECT_FALSE(g->bonusplay);
    EXPECT_FALSE(hunt().theboxes[0]->Get<eng::SpriteRenderer>()->visible);
    EXPECT_FALSE(dice().diceboard->Get<eng::SpriteRenderer>()->visible);
    EXPECT_GT(dice().boardmarkeron, 0);
    EXPECT_TRUE(spinner->freespin);
}

TEST_F(DispatchTest, AStageWithoutGroupsOpensNothing) {
    ASSERT_TRUE(RunStage(0.1));
    EXPECT_TRUE(Voices().empty());
    EXPECT_FALSE(g->bonusplay);
}

}  // namespace
}  // namespace bonus_test
