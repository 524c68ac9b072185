// A board wider than the coin collector: coins that fall past the tray still
// count, and a level on a 16 x 16 board comes to its end.
#include "level/level_fixture.h"
#include "scoring/coin_drop_destroyer.h"

namespace level_test {
namespace {

size_t Coins(Level& L) { return L.e.scene().FindWithTag("Coin").size(); }

TEST(WideBoard, EveryCoinCountsOnceWhereverItFalls) {
    struct Case {
        const char* where;
        eng::Vec3 at;
        int value;
    };
    const Case cases[] = {
        {"over the tray", {0.5f, 2, -1}, 10},
        {"past the tray's right end", {7.5f, 2, -1}, 40},
        {"past its left end", {-7.5f, -3, -1}, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Level L(7);
        ASSERT_TRUE(L.Open());
        const int before = L.tracker->won;
        auto& coin = L.e.scene().Instantiate(*L.g->coindrop, c.at);
        coin.Get<game::CoinDropDestroyer>()->myvalue = c.value;
        ASSERT_EQ(Coins(L), 1u);
        EXPECT_TRUE(L.Until([&] { return Coins(L) == 0; }, 8));
        L.Seconds(1);
        EXPECT_EQ(L.tracker->won, before + c.value);
    }
}

TEST(WideBoard, ALevelOnSixteenBySixteenCellsEnds) {
    Level L(2, /*autoplay=*/true);
    L.g->sizex = L.g->sizey = 16;
    L.tracker->startingcredits = L.tracker->startingbet;  // one paid spin
    EXPECT_TRUE(L.Until([&] { return L.Logged("Level Completed") || L.Logged("Level Failed"); }, 300));
    EXPECT_EQ(Coins(L), 0u);
}

}  // namespace
}  // namespace level_test
