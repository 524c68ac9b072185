// The score tracker's bands, sounds and labels, and the coins that feed it.
#include <algorithm>
#include <array>

#include "level/level_fixture.h"
#include "scoring/coin_drop_destroyer.h"
#include "scoring/score_text_pop.h"
#include "scoring/win_text_scaler.h"

namespace level_test {
namespace {

// A tracker on its own, with a bar whose marks follow the scores
// (start 0, one unit per point of the third threshold's range).
struct Tracker {
    Tracker(float target, float second, float third) {
        e.RegisterScene("t", [&](eng::Scene& s) {
            auto& o = s.Create("CoinCollector");
            t = &o.Add<game::ScoreTracker>();
            t->targetscore = target;
            t->secondscore = second;
            t->thirdscore = third;
            t->startxpos = 0;
            t->hundpercxpos = target;
            t->secondachievementpos = second;
            t->thirdachievementpos = third;
            t->targpercscale = target;
            t->secondpercscale = second;
            t->thirdpercscale = third;
            bar = &s.Create("ProgressBar");
            bar->localScale = {0, 1, 1};
            t->progbar = bar;
            t->coindroppersound = &o.Add<eng::AudioSource>();
            auto& a = s.engine().assets();
            t->coindropsound3 = a.clip("coin_small");
            t->coindropsound4 = a.clip("coin_mid");
            t->coindropsound5 = a.clip("coin_large");
            t->targetachieved = a.clip("target_achieved");
        });
        e.LoadSceneNow("t");
        e.Step(kStep);
    }
    eng::Engine e;
    game::ScoreTracker* t = nullptr;
    eng::GameObject* bar = nullptr;
};

struct BandCase {
    float target, second, third;
    int from, v;
    bool withSound;
    int to;
    bool targetSound;
};

TEST(ScoreTracker, BandsAddTheAmountOnceAndGrowTheBarByShares) {
    const BandCase cases[] = {
        {100, 200, 300, 60, 20, true, 80, false},     // band 1 only
        {100, 200, 300, 90, 20, true, 110, true},     // crosses the target
        {100, 200, 300, 190, 20, true, 210, true},    // band 2 into band 3; the first coin past the target
        {100, 120, 300, 95, 20, true, 115, true},     // all three bands
        {100, 250, 400, 50, 100, false, 150, false},  // a treasure prize: no target sound
        {100, 200, 300, 100, 20, true, 120, true},    // starting on the target
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(std::to_string(tc.from) + " + " + std::to_string(tc.v));
        Tracker k(tc.target, tc.second, tc.third);
        // Bring the bar to where `from` (a prize, without the sound) would have left it.
        k.t->AddToScore(tc.from, false);
        ASSERT_EQ(k.t->won, tc.from);
        float before = k.bar->localScale.x;
        k.t->AddToScore(tc.v, tc.withSound);
        EXPECT_EQ(k.t->won, tc.to);
        EXPECT_EQ(k.t->targetachievedplayonce, tc.targetSound);
        EXPECT_EQ(k.t->coindroppersound->history.size(), tc.targetSound ? 1u : 0u);
        // With marks at the scores, each band's share grows the bar by itself.
        EXPECT_NEAR(k.bar->localScale.x - before, tc.v, 1e-3f);
        // The bar keeps its start at 0: its centre is half its length.
        EXPECT_NEAR(k.bar->position().x, k.bar->localScale.x * 0.5f, 1e-3f);
    }
}

TEST(ScoreTracker, BarGrowthWeightsEachBandsShareByItsFormula) {
    Tracker k(100, 200, 300);
    k.t->targpercscale = 1;
    k.t->secondpercscale = 1;
    k.t->AddToScore(90, false);
    k.t->AddToScore(20, true);  // 10 in band 1, 10 in band 2
    EXPECT_NEAR(k.bar->localScale.x, 100.f / 100 + 10.f / 200, 1e-5f);
}

TEST(ScoreTracker, TargetSoundOncePerLevelAndBarLimitInTheThirdBand) {
    Tracker k(100, 200, 300);
    k.t->AddToScore(95, true);
    k.t->AddToScore(10, true);
    k.t->AddToScore(20, true);
    EXPECT_EQ(k.t->coindroppersound->history.size(), 1u);
    k.t->AddToScore(300, true);  // the bar reaches its limit
    float full = k.bar->localScale.x;
    EXPECT_GE(full, k.t->thirdpercscale);
    eng::Vec3 at = k.bar->position();
    k.t->AddToScore(50, true);
    EXPECT_EQ(k.t->won, 475);
    EXPECT_EQ(k.bar->localScale.x, full);
    EXPECT_EQ(k.bar->position(), at);
}

// The level's own bar at ten times the third threshold, reached in one
// prize, in coins, and in prizes that each cross a band: the fill never
// draws outside its frame, and a full bar ends at the third mark.
TEST(ProgressBar, StaysInsideItsFrameAtAnyScore) {
    struct Way {
        const char* name;
        int step;  // amount per AddToScore
    };
    const Way ways[] = {{"one prize", 0}, {"coins of 25", 25}, {"prizes of 1234", 1234}, {"coins of 1", 1}};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        // The real pictures' sizes: the assets under the source tree.
        eng::Engine e(eng::EngineOptions{.seed = 1, .width = kWidth, .height = kHeight});
        e.assets().SetRoot(eng::FindAssetRoot(""));
        game::Register(e);
        e.LoadSceneNow("casino_level_1");
        e.Step(kStep);
        auto* tracker = e.scene().FindComponent<game::ScoreTracker>();
        auto* bar = e.scene().Find("ProgressBar");
        auto* frame = e.scene().Find("ProgressBarBack");
        ASSERT_TRUE(tracker && bar && frame);
        ASSERT_FALSE(frame->Get<eng::SpriteRenderer>()->sprite->missing);
        auto bounds = [](const eng::GameObject& o) {
            eng::Vec2 size = o.Get<eng::SpriteRenderer>()->WorldSize();
            eng::Vec3 p = o.position(), s = o.lossyScale();
            return std::array<float, 4>{p.x - size.x * s.x / 2, p.x + size.x * s.x / 2, p.y - size.y * s.y / 2,
                                        p.y + size.y * s.y / 2};
        };
        const auto f = bounds(*frame);
        const int goal = static_cast<int>(10 * tracker->thirdscore);
        while (tracker->won < goal) {
            int v = w.step ? std::min(w.step, goal - tracker->won) : goal;
            tracker->AddToScore(v, false);
            const auto b = bounds(*bar);
            ASSERT_GE(b[0], f[0] - 1e-4f) << "at " << tracker->won;
            ASSERT_LE(b[1], f[1] + 1e-4f) << "at " << tracker->won;
            ASSERT_GE(b[2], f[2]);
            ASSERT_LE(b[3], f[3]);
        }
        EXPECT_EQ(tracker->won, goal);
        EXPECT_NEAR(bounds(*bar)[1], tracker->thirdachievementpos, 1e-3f);
    }
}

TEST(ScoreTracker, LabelsReadTheNumbersEveryFrameWhateverWroteThemBetween) {
    // The tracker remembers what it wrote; a label written over in between,
    // or the same number asked again, still ends the frame reading the number.
    Tracker k(100, 200, 300);
    auto label = [&](const char* name) -> eng::TextLabel& { return k.e.scene().Create(name).Add<eng::TextLabel>(); };
    eng::TextLabel &score = label("Score"), &credits = label("Credits"), &bet = label("Bet");
    k.t->dascore = &score, k.t->credits = &credits, k.t->bet = &bet;
    k.t->won = 40;
    k.t->credtracker = 90;
    k.t->bettracker = 10;
    k.e.Step(kStep);
    EXPECT_EQ(score.text, "40");
    EXPECT_EQ(credits.text, "90");
    EXPECT_EQ(bet.text, "10");
    score.text = "7";
    credits.text.clear();
    k.e.Step(kStep);
    EXPECT_EQ(score.text, "40");
    EXPECT_EQ(credits.text, "90");
    k.t->won = 7;  // the number the label was last written over with
    k.e.Step(kStep);
    EXPECT_EQ(score.text, "7");
    eng::TextLabel& other = label("Other");  // another label for the same number
    other.text = "x";
    k.t->bet = &other;
    k.e.Step(kStep);
    EXPECT_EQ(other.text, "10");
}

TEST(ScoreTracker, CoinSoundsByValue) {
    const struct {
        int v;
        const char* clip;
    } cases[] = {{20, "coin_small"}, {30, "coin_mid"}, {21, "coin_mid"},
                 {40, "coin_large"}, {10, nullptr},    {18, nullptr}};
    for (auto tc : cases) {
        SCOPED_TRACE(tc.v);
        Level L(31);
        ASSERT_TRUE(L.Open());
        auto* src = L.tracker->coindroppersound;
        size_t n = src->history.size();
        auto& coin = L.e.scene().Instantiate(*L.g->coindrop, {0, -5.2f, -1});
        coin.Get<game::CoinDropDestroyer>()->myvalue = tc.v;
        coin.Get<game::CoinDropDestroyer>()->enabled = false;  // no hop: it stands in the collector
        auto gone = coin.weak();
        L.Step(2);
        EXPECT_TRUE(gone.expired());
        EXPECT_EQ(L.tracker->won, tc.v);
        if (!tc.clip) {
            EXPECT_EQ(src->history.size(), n);
            continue;
        }
        ASSERT_EQ(src->history.size(), n + 1);
        EXPECT_EQ(src->history.back()->name, tc.clip);
        // While the source plays, the next coin is silent.
        auto& again = L.e.scene().Instantiate(*L.g->coindrop, {0, -5.2f, -1});
        again.Get<game::CoinDropDestroyer>()->myvalue = 40;
        again.Get<game::CoinDropDestroyer>()->enabled = false;
        L.Step(2);
        EXPECT_EQ(src->history.size(), n + 1);
        EXPECT_EQ(L.tracker->won, tc.v + 40);
    }
}

TEST(Coins, HopLandsTowardsTheCentreLine) {
    const struct {
        float x, hop;
        eng::Vec3 to;
    } cases[] = {{2.5f, 1.5f, {1, 0, 0}}, {-0.5f, 1.2f, {0.7f, 0, 0}}, {0, 1.7f, {0, 0, 0}}, {-3.5f, 2, {-1.5f, 0, 0}}};
    for (auto tc : cases) {
        eng::Vec3 to = game::CoinDropDestroyer::HopTarget(tc.x, tc.hop);
        EXPECT_NEAR(to.x, tc.to.x, 1e-6f) << tc.x;
        EXPECT_EQ(to.y, 0);
        EXPECT_EQ(to.z, 0);
    }
}

TEST(Coins, EveryCoinOnTheBoardReachesTheCollectorAtTheLargestStep) {
    Level L(32);
    ASSERT_TRUE(L.Open());
    int expected = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            auto& coin = L.e.scene().Instantiate(*L.g->coindrop, {-3.5f + c, 3.5f - r, -1});
            coin.Get<game::CoinDropDestroyer>()->myvalue = 1 + r * 8 + c;
            expected += 1 + r * 8 + c;
        }
    // The engine never gives a step longer than 1/20 s.
    for (int i = 0; i < 200 && !L.e.scene().FindWithTag("Coin").empty(); ++i) L.e.Step(1.f / 20);
    EXPECT_TRUE(L.e.scene().FindWithTag("Coin").empty());
    EXPECT_EQ(L.tracker->won, expected);
}

TEST(Coins, ScoreNumberRisesOneUnitThenGoes) {
    Level L(33);
    ASSERT_TRUE(L.Open());
    L.g->scorepoper->Get<game::ScoreTextPop>()->scoretodisp = 48;
    auto& pop = L.e.scene().Instantiate(*L.g->scorepoper, {1, 3, 1.5f});
    EXPECT_EQ(pop.Get<eng::TextMesh>()->text, "48");
    auto alive = pop.weak();
    float last = 3, before = 3;
    while (!alive.expired() && L.e.time() < 30) {
        before = last;
        last = pop.position().y;
        L.Step();
    }
    ASSERT_TRUE(alive.expired());
    EXPECT_GT(last, 4);  // gone in the frame it passed y = 4
    EXPECT_LE(before, 4);
}

TEST(Coins, GrowingTextAboveTheLimitGoesInItsFirstFrame) {
    Level L(34);
    auto& t = L.e.scene().Create("text");
    t.localScale = {0.5f, 0.5f, 1};
    t.Add<game::WinTextScaler>();
    auto text = t.weak();
    L.Step();
    EXPECT_TRUE(text.expired());
    // The praise texts last about 1.2 s.
    ASSERT_TRUE(L.Open());
    auto praise = L.e.scene().Instantiate(*L.g->fantastictext, {0, 0, -5}).weak();
    L.Seconds(1);
    EXPECT_FALSE(praise.expired());
    L.Seconds(1);
    EXPECT_TRUE(praise.expired());
}

}  // namespace
}  // namespace level_test
