// The bonus games in the real level scene: rigged bonus groups resolved by
// the board's own match pass, the games played through real input by the
// built-in player, and what their results pay.
#include <algorithm>
#include <set>

#include "bonus/credit_bonus.h"
#include "bonus/prize_wheel_spinner.h"
#include "bonus/wheel_value.h"
#include "level/level_fixture.h"
#include "scoring/coin_drop_destroyer.h"
#include "tools/autoplay/autoplay_parts.h"

namespace bonus_level_test {
namespace {

using level_test::kStep;
using level_test::Level;

const char* const kSymbols[] = {"seven", "bar", "bell", "gem"};

class BonusLevel : public ::testing::Test {
protected:
    Level L{5};

    void SetUp() override { ASSERT_TRUE(L.Open()); }

    // A board without a run: no symbol three times in a row or a column.
    void Rig() {
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                auto& rec = Level::Rec(r, c);
                rec.firstsymbol = kSymbols[(r + 2 * c) % 4];
                rec.bonussymbol = (r + c) % 2 ? "treasure" : "dice";
                rec.horbonusgroup = rec.verbonusgroup = "none";
            }
    }
    // Cells that form a run of one symbol and one mark.
    void Put(const std::vector<std::pair<int, int>>& cells, const char* mark) {
        for (auto [r, c] : cells) {
            Level::Rec(r, c).firstsymbol = "seven";
            Level::Rec(r, c).bonussymbol = mark;
        }
    }
    void WheelGives(int v) {
        auto* w = L.g->spinwheel->Get<game::PrizeWheelSpinner>();
        for (auto* a : w->segments()) a->gameObject().Get<game::WheelValue>()->wheelvalue = v;
    }
    // One step, with the built-in player looking after the bonus games only.
    double next_ = 0;
    void Step() {
        if (L.e.time() >= next_ && L.e.input().Idle() && game::autoplay::PlayBonus(L.e)) next_ = L.e.time() + 0.3;
        L.e.Step(kStep);
    }
    template <class F>
    bool Until(F done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Runs a match pass as the reels' third stop does, to the end of its turn.
    bool Pass(double limit = 90) {
        auto h = L.g->StartRoutine(L.g->MatchCheck());
        return Until([&] { return h->done; }, limit);
    }
    std::vector<const eng::AudioClip*> BonusVoices() {
        std::vector<const eng::AudioClip*> out;
        for (auto* c : L.g->voiceover->history)
            if (c == L.g->multiplierspin || c == L.g->spinagain || c == L.g->scorebonus || c == L.g->chooseagain ||
                c == L.g->freespinbonus || c == L.g->rollagain)
                out.push_back(c);
        return out;
    }
};

TEST_F(BonusLevel, ASpinGroupOfThreeWithAWheelResultOfThreeDropsThreeCoinsOf60) {
    Rig();
    Put({{2, 1}, {2, 2}, {2, 3}}, "spin");
    WheelGives(3);
    auto h = L.g->StartRoutine(L.g->MatchCheck());
    // The first coins of the pass are those of the group.
    std::vector<int> first;
    ASSERT_TRUE(Until(
        [&] {
            for (auto* o : L.e.scene().FindWithTag("Coin"))
                if (auto* c = o->Get<game::CoinDropDestroyer>()) first.push_back(c->myvalue);
            return !first.empty();
        },
        30));
    EXPECT_EQ(first, (std::vector<int>{60, 60, 60}));
    EXPECT_TRUE(L.Logged("we should get here for spin horizontal"));
    EXPECT_TRUE(Until([&] { return h->done; }, 90));
}

TEST_F(BonusLevel, WheelVoicesRestartWithEachPass) {
    Rig();
    Put({{1, 0}, {1, 1}, {1, 2}}, "spin");
    Put({{6, 5}, {6, 6}, {6, 7}}, "spin");
    WheelGives(2);
    ASSERT_TRUE(Pass());
    auto v = BonusVoices();
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ(v[0], L.g->multiplierspin);
    EXPECT_EQ(v[1], L.g->spinagain);
    // A later pass announces its first wheel afresh.
    size_t before = v.size();
    Rig();
    Put({{4, 3}, {5, 3}, {6, 3}}, "spin");
    ASSERT_TRUE(Pass());
    v = BonusVoices();
    ASSERT_GT(v.size(), before);
    EXPECT_EQ(v[before], L.g->multiplierspin);
}

TEST_F(BonusLevel, DiceFreeSpinsPayForTheNextPressesAndShowOnTheBetLabel) {
    Rig();
    Put({{3, 2}, {4, 2}, {5, 2}}, "dice");
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(L.Logged("Rolled"));
    auto* dice = L.g->dicegame->Get<game::FreeSpinBonus>();
    ASSERT_GT(dice->boardmarkeron, 0);
    ASSERT_TRUE(L.spinner->freespin);
    ASSERT_TRUE(Until([&] { return L.Idle(); }, 30));
    // Presses use up the free spins (more may be won on the way), then pay again.
    int paidAfterFree = 0, free = 0;
    for (int press = 0; press < 40 && paidAfterFree == 0; ++press) {
        Step();
        auto* bet = L.tracker->bet;
        if (L.spinner->freespin) {
            EXPECT_EQ(bet->text, "Free Spins " + std::to_string(dice->boardmarkeron));
            EXPECT_FLOAT_EQ(bet->gameObject().localScale.x, 0.3f);
        } else {
            EXPECT_EQ(bet->text, std::to_string(L.tracker->bettracker));
            EXPECT_FLOAT_EQ(bet->gameObject().localScale.x, 0.7f);
        }
        bool wasFree = L.spinner->freespin;
        int credits = L.tracker->credtracker, left = dice->boardmarkeron;
        L.e.TapWorld(Level::Cell(4, 4)->position());
        L.Step(2);
        L.PressSpin();
        if (wasFree) {
            ++free;
            EXPECT_EQ(L.tracker->credtracker, credits);
            EXPECT_EQ(dice->boardmarkeron, left - 1);
            EXPECT_EQ(L.spinner->freespin, left - 1 > 0);
        } else {
            EXPECT_EQ(L.tracker->credtracker, credits - L.tracker->bettracker);
            if (free > 0) ++paidAfterFree;
        }
        if (L.tracker->credtracker <= 0) break;
        ASSERT_TRUE(Until([&] { return L.Idle() && !L.g->bonusplay; }, 120));
    }
    EXPECT_GT(free, 0);
}

}  // namespace
}  // namespace bonus_level_test
