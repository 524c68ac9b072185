// Tweens: eases against known values, durations, sequences, loops, and a
// removed target.
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

using eng::Ease;
// One step is a sixtieth of a second, so 30 steps make half a second. Tests that run 31 steps go
// one past the end, so rounding in the summed time can't leave the tween short of it.
constexpr float kStep = 1.f / 60;

TEST(Ease, KnownValues) {
    struct Case {
        Ease e;
        float t, v;
    };
    // The quadratic cases follow t², 1-(1-t)² and their halves joined at 0.5: InOutQuad at 0.75 is
    // 1-2·0.25² = 0.875. OutBack at 0.5 is 1-2.70158·0.125+1.70158·0.25 = 1.0876975, past the end
    // value, and InBack mirrors it below zero.
    for (Case c : {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                   Case{Ease::InOutQuad, 0.25f, 0.125f}, Case{Ease::InOutQuad, 0.75f, 0.875f},
                   Case{Ease::OutBack, 0.5f, 1.0876975f}, Case{Ease::InBack, 0.5f, -0.0876975f},
                   Case{Ease::OutBack, 1.f, 1.f}, Case{Ease::InBack, 0.f, 0.f}}) {
        EXPECT_NEAR(eng::Evaluate(c.e, c.t), c.v, 1e-5) << static_cast<int>(c.e) << " at " << c.t;
    }
    EXPECT_EQ(eng::kDefaultEase, Ease::OutQuad);
}

// Each test gets a fresh fixture, so no tween carries over. The engine must stay declared before
// obj, whose initialiser uses it.
struct TweenTest : ::testing::Test {
    eng::Engine engine;
    eng::GameObject& obj = engine.scene().Create("o");
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
};

TEST_F(TweenTest, MoveFollowsItsEaseAndEndsExactly) {
    auto t = eng::Move(obj, {10, 0, 0}, 1.f);
    // With the default OutQuad the halfway check below would see 7.5 instead of 5.
    t->SetEase(Ease::Linear);
    Steps(30);
    EXPECT_NEAR(obj.position().x, 5, 1e-3);
    Steps(30);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FLOAT_EQ(obj.position().x, 10);
}

TEST_F(TweenTest, RelativeMoveAndJumpLand) {
    // The start differs from the landing point on all three axes, so the exact comparison below
    // covers each of them.
    obj.localPosition = {2.5f, 3, -1};
    auto j = eng::Jump(obj, {1, 0, 0}, 2.f, 1, 0.4f);
    Steps(12);
    EXPECT_GT(obj.position().y, 1.f);  // in the air mid-hop
    Steps(12);
    EXPECT_TRUE(j->IsComplete());
    EXPECT_EQ(obj.position(), (eng::Vec3{1, 0, 0}));
    eng::MoveBy(obj, {0, -10, 0}, 0.5f);
    Steps(31);
    EXPECT_NEAR(obj.position().y, -10, 1e-4);
}

TEST_F(TweenTest, SequenceAppendsAfterAndJoinsAlongside) {
    auto seq = eng::MakeSequence(obj);
    auto& other = engine.scene().Create("other");
    seq->Append(eng::MoveBy(obj, {1, 0, 0}, 0.5f));
    // Joined to the first move, this runs from 0 to 0.5 s with it, so the total is 1 s and not
    // 1.5.
    seq->Join(eng::ScaleTo(other, 2.f, 0.5f));
    seq->Append(eng::MoveBy(obj, {0, 1, 0}, 0.5f));
    EXPECT_FLOAT_EQ(seq->Duration(), 1.f);
    Steps(30);
    EXPECT_NEAR(obj.position().x, 1, 1e-4);
    EXPECT_NEAR(other.localScale.x, 2, 1e-4);
    EXPECT_NEAR(obj.position().y, 0, 1e-4);  // the second step starts from here
    Steps(30);
    EXPECT_TRUE(seq->IsComplete());
    // x stays 1 because the second move is relative to where the first ended; measured from the
    // origin it would end at (0, 1, 0).
    EXPECT_EQ(obj.position(), (eng::Vec3{1, 1, 0}));
}

TEST_F(TweenTest, EmptySequenceCompletesAtOnce) {
    struct W : eng::Behaviour<W> {
        bool done = false;
        eng::Routine Go() {
            co_await eng::TweenRef(eng::MakeSequence(gameObject()));
            done = true;
        }
    };
    auto& w = obj.Add<W>();
    w.StartRoutine(w.Go());
    // No step has run, so the await must have finished inside StartRoutine.
    EXPECT_TRUE(w.done);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    auto& a = engine.scene().Create("a");
    auto& b = engine.scene().Create("b");
    eng::ScaleX(a, 2.f, 0.5f)->SetEase(Ease::Linear).SetLoops(-1, eng::LoopType::Restart);
    eng::ScaleX(b, 2.f, 0.5f)->SetEase(Ease::Linear).SetLoops(-1, eng::LoopType::Yoyo);
    Steps(45);                                // 1.5 loops
    EXPECT_NEAR(a.localScale.x, 1.5f, 1e-3);  // half way through its second run
    EXPECT_NEAR(b.localScale.x, 1.5f, 1e-3);  // half way back
    // Both scales are 1.5 here, so only further steps tell the loop types apart: at 55 steps, or
    // 1.83 loops, a is near 1.83 and b near 1.17.
    Steps(10);
    EXPECT_GT(a.localScale.x, 1.5f);
    EXPECT_LT(b.localScale.x, 1.5f);
    auto c = eng::MoveBy(obj, {1, 0, 0}, 0.25f);
    c->SetLoops(2, eng::LoopType::Yoyo);
    Steps(31);
    EXPECT_TRUE(c->IsComplete());
    EXPECT_NEAR(obj.position().x, 0, 1e-4);  // there and back
}

TEST_F(TweenTest, RotateTakesTheShortWay) {
    obj.localRotation = 170;
    // Going up from 170 takes 20 degrees, going down 340. The result stays unwrapped, at 190
    // instead of -170.
    eng::RotateTo(obj, -170, 0.5f);
    Steps(31);
    EXPECT_NEAR(obj.rotationZ(), 190, 1e-3);
}

TEST_F(TweenTest, RemovedTargetStopsSilentlyAndReleasesWaiters) {
    struct W : eng::Behaviour<W> {
        bool done = false;
        // The tween reference is taken by value, so it lives in the coroutine's frame while the
        // routine is suspended.
        eng::Routine Go(eng::TweenRef t) {
            co_await t;
            done = true;
        }
    };
    auto& target = engine.scene().Create("t");
    auto t = eng::Move(target, {5, 5, 0}, 2.f);
    auto& w = obj.Add<W>();
    w.StartRoutine(w.Go(t));
    Steps(5);
    engine.scene().Destroy(target);
    // The target is removed at the end of the first step; the second runs without it.
    Steps(2);
    EXPECT_TRUE(t->IsKilled());
    EXPECT_TRUE(w.done);
    EXPECT_EQ(engine.tweens().Count(), 0u);
}

// What a tween's completion does to the list during a step: the tweens the
// step began with all advance in it, one added waits for the next step, and a
// removed or killed one leaves when the step ends (even one removed and added
// again in the same step).
TEST_F(TweenTest, ChangesToTheListDuringAStepTakeEffectAfterIt) {
    enum class Change { Add, Remove, RemoveAndAddAgain, KillAll };
    for (Change change : {Change::Add, Change::Remove, Change::RemoveAndAddAgain, Change::KillAll}) {
        eng::TweenManager& m = engine.tweens();
        // Tweens left from the previous case hold references to counters that no longer exist, so
        // they must go before the next step.
        m.KillAll();
        int laterCalls = 0, addedCalls = 0;
        eng::TweenRef added;
        // Zero duration makes this complete in the first step, so its callback changes the list
        // while that step is running.
        auto first = eng::Custom(obj, 0.f, [](float) {});
        auto later = eng::Custom(obj, 1.f, [&](float) { ++laterCalls; });
        first->OnComplete([&] {
            added = eng::Custom(obj, 1.f, [&](float) { ++addedCalls; });
            if (change == Change::Remove || change == Change::RemoveAndAddAgain) m.Remove(later.get());
            if (change == Change::RemoveAndAddAgain) m.Add(later);
            if (change == Change::KillAll) {
                m.KillAll();
                // KillAll also ends the tween added just above, so this second one is the only one
                // left to count a call.
                added = eng::Custom(obj, 1.f, [&](float) { ++addedCalls; });
            }
        });
        ASSERT_EQ(m.Count(), 2u);
        engine.Step(kStep);
        int c = static_cast<int>(change);
        EXPECT_EQ(laterCalls, 1) << c;  // advanced in the step that began with it
        EXPECT_EQ(addedCalls, 0) << c;  // not in the step it was added in
        // The first tween has left in every case. Add and RemoveAndAddAgain keep both later and
        // added; Remove and KillAll keep only added.
        size_t left = change == Change::Add || change == Change::RemoveAndAddAgain ? 2u : 1u;
        EXPECT_EQ(m.Count(), left) << c;
        engine.Step(kStep);
        EXPECT_EQ(addedCalls, 1) << c;
        EXPECT_EQ(laterCalls, left == 2u ? 2 : 1) << c;
    }
}

}  // namespace
