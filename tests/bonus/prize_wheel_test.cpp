// The prize wheel: which swipes start a spin, which way and how far the face
// turns, what the spin leaves behind, the result under the pointer, and the
// hint arrow.
#include <algorithm>
#include <cmath>

#include "bonus_fixture.h"

namespace bonus_test {
namespace {

using WheelTest = BonusFixture;

TEST_F(WheelTest, OnlyHorizontalTravelBeyondOneUnitStartsASpin) {
    struct Case {
        const char* what;
        eng::Vec2 from, to;
        bool spins;
    };
    const Case cases[] = {
        {"exactly 1 to the right", {-0.5f, 1}, {0.5f, 1}, false},
        {"exactly 1 to the left", {0.5f, 1}, {-0.5f, 1}, false},
        {"1.01 to the right", {-0.5f, 1}, {0.51f, 1}, true},
        {"1.01 to the left", {0.5f, 1}, {-0.51f, 1}, true},
        {"far but vertical", {0.5f, -4}, {0.5f, 4}, false},
        {"short across, long down", {0.2f, 3}, {1.0f, -3}, false},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        OpenWheel();
        SwipeWorld(k.from, k.to);
        EXPECT_EQ(wheel().spinning, k.spins);
        // A swipe always switches the wheel's areas on; a short one keeps its points.
        EXPECT_TRUE(b.spinwheel->Get<eng::BoxArea>()->enabled);
        for (auto* a : wheel().segments()) EXPECT_TRUE(a->enabled);
        if (k.spins) {
            EXPECT_EQ(wheel().pressPoint(), eng::Vec2(0, 0));
            EXPECT_EQ(wheel().releasePoint(), eng::Vec2(0, 0));
        } else {
            EXPECT_NE(wheel().pressPoint(), wheel().releasePoint());
        }
    }
}

TEST_F(WheelTest, SwipesReachTheWheelOnlyDuringASpinBonus) {
    struct Case {
        const char* type;
        bool bonusplay;
        bool spins;
    };
    const Case cases[] = {{"spin", true, true},
                          {"treasure", true, false},
                          {"dice", true, false},
                          {"spin", false, false}};
    for (auto& k : cases) {
        SCOPED_TRACE(std::string(k.type) + (k.bonusplay ? " in play" : " not in play"));
        SetUp();
        g->bonusplay = k.bonusplay;
        g->bonustype = k.type;
        SwipeWorld({-2, 0}, {2, 0});
        EXPECT_EQ(wheel().spinning, k.spins);
        EXPECT_EQ(wheel().pressPoint() == eng::Vec2(0, 0), true);
    }
}

// Records the face's rotation on every frame of one spin.
std::vector<float> SpinAndRecord(BonusFixture& f, game::PrizeWheelSpinner& w, eng::GameObject& face, eng::Vec2 from,
                                 eng::Vec2 to) {
    std::vector<float> rot{face.rotationZ()};
    f.e.input().Swipe(f.e.WorldToScreen({from.x, from.y, 0}), f.e.WorldToScreen({to.x, to.y, 0}), 4);
    for (int i = 0; i < 400 && !w.donespin; ++i) {
        f.e.Step(kStep);
        if (w.spinning) rot.push_back(face.rotationZ());
    }
    return rot;
}

TEST_F(WheelTest, RightAndLeftSwipesTurnTheFaceOppositeWaysAlongTheCurve) {
    struct Case {
        const char* what;
        eng::Vec2 from, to;
        float sign;
        uint64_t seed;
    };
    const Case cases[] = {
        {"right", {-2, 0}, {2, 0}, +1, 3},
        {"left", {2, 0}, {-2, 0}, -1, 3},
        {"right, another draw", {-3, 2}, {1, 2}, +1, 11},
        {"left, another draw", {3, -2}, {-1, -2}, -1, 11},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        e.random().Seed(k.seed);
        OpenWheel();
        auto rot = SpinAndRecord(*this, wheel(), face(), k.from, k.to);
        ASSERT_TRUE(wheel().donespin);
        ASSERT_GE(rot.size(), 170u);             // about 3 seconds of frames
        float start = b.spinwheel->rotationZ();  // every spin starts from the root's angle
        float total = rot.back() - start;
        // The last rotation written is the curve's value just below 1.
        const int frames = static_cast<int>(rot.size()) - 1;
        float lastC = wheel().animationcurve(static_cast<float>(frames - 1) * kStep / 3);
        float angle = total / lastC;  // the drawn angle, signed as the face turns
        EXPECT_GE(k.sign * angle, 720 - 0.5f);
        EXPECT_LE(k.sign * angle, 1499 + 0.5f);
        EXPECT_NEAR(angle, std::round(angle), 0.05f);  // a whole number of degrees
        for (int i = 1; i <= frames; ++i) {
            float c = wheel().animationcurve(static_cast<float>(i - 1) * kStep / 3);
            EXPECT_NEAR(rot[static_cast<size_t>(i)] - start, c * angle, 0.05f) << "frame " << i;
        }
        // Done: nothing turns and nothing reports any more.
        EXPECT_FALSE(wheel().spinning);
        EXPECT_FALSE(b.spinwheel->Get<eng::BoxArea>()->enabled);
        for (auto* a : wheel().segments()) EXPECT_FALSE(a->enabled);
        EXPECT_FALSE(wheel().swipetospinarrowactive);
    }
}

TEST_F(WheelTest, TheResultIsTheSegmentThatEndsUnderThePointer) {
    int exact = 0;
    for (uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(seed);
        SetUp();
        e.random().Seed(seed);
        OpenWheel();
        wheel().valuelandedon = -1;
        SwipeWorld(seed % 2 ? eng::Vec2{-2, 0} : eng::Vec2{2, 0}, seed % 2 ? eng::Vec2{2, 0} : eng::Vec2{-2, 0});
        ASSERT_TRUE(RunUntil([&] { return wheel().donespin; }, 5));
        // The pointer's tip, where the pointer area stands on the root.
        auto* pointer = b.spinwheel->Get<eng::BoxArea>();
        eng::Vec2 tip = b.spinwheel->WorldMatrix().Apply(pointer->offset);
        std::vector<int> under;
        for (auto* a : wheel().segments())
            if (a->Contains(tip)) under.push_back(a->gameObject().Get<game::WheelValue>()->wheelvalue);
        ASSERT_EQ(under.size(), 1u);
        // A boundary resting inside the hairline pointer leaves two candidates;
        // then the segment that came in last counts. Elsewhere it is exact.
        float inFace = std::fmod(std::fabs(face().rotationZ() + 22.5f), 45.f);
        bool onBoundary = inFace < 0.3f || inFace > 44.7f;
        if (!onBoundary) {
            EXPECT_EQ(wheel().valuelandedon, under[0]);
            ++exact;
        }
        // The art's layout: segment i (0 at the top, then clockwise) carries the i-th multiplier.
        int i = game::WheelSegmentUnderPointer(face().rotationZ());
        const int values[] = {2, 3, 2, 5, 2, 3, 2, 10};
        EXPECT_EQ(under[0], values[i]);
    }
    EXPECT_GE(exact, 6);  // nearly every landing is clear of a boundary
}

TEST_F(WheelTest, ASwipeStartsOneSpinAndInputDuringItIsIgnored) {
    OpenWheel();
    SwipeWorld({-2, 0}, {2, 0});
    ASSERT_TRUE(wheel().spinning);
    float before = face().rotationZ();
    // Another swipe mid-spin changes neither the stored points nor the spin.
    SwipeWorld({2, 1}, {-2, 1});
    EXPECT_EQ(wheel().pressPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(wheel().releasePoint(), eng::Vec2(0, 0));
    EXPECT_GT(face().rotationZ(), before);  // still turning the first way
    ASSERT_TRUE(RunUntil([&] { return wheel().donespin; }, 4));
    float rest = face().rotationZ();
    Seconds(1);
    EXPECT_EQ(face().rotationZ(), rest);
}

TEST_F(WheelTest, TheHintSwingsFrom87DegreesWhileItIsWanted) {
    auto* pivot = wheel().swipetospinarrow;
    auto* arrow = wheel().swipetospinactualarrow->Get<eng::SpriteRenderer>();
    auto* text = wheel().swipetext->Get<eng::TextMesh>();
    EXPECT_FLOAT_EQ(pivot->localRotation, 87);
    EXPECT_FALSE(arrow->visible);
    EXPECT_FALSE(text->visible);
    OpenWheel();
    EXPECT_TRUE(arrow->visible);
    EXPECT_TRUE(text->visible);
    EXPECT_EQ(text->text, "Swipe to spin!");
    // It reaches -34 after 0.7 s and starts again from 87.
    std::vector<float> seen;
    for (int i = 0; i < 80; ++i) {
        e.Step(kStep);
        seen.push_back(pivot->rotationZ());
    }
    EXPECT_NEAR(*std::min_element(seen.begin(), seen.end()), -34, 0.5f);
    int restarts = 0;
    for (size_t i = 1; i < seen.size(); ++i)
        if (seen[i] > seen[i - 1] + 60) ++restarts;
    EXPECT_EQ(restarts, 1);
    // A spin stops the hint.
    SwipeWorld({-2, 0}, {2, 0});
    EXPECT_FALSE(arrow->visible);
    EXPECT_FALSE(text->visible);
}

TEST(WheelLayout, SegmentsAreConvexWedgesInOrderClockwiseFromTheTop) {
    for (int i = 0; i < 8; ++i) {
        auto pts = game::WheelSegmentOutline(i, 3);
        // The wedge's middle direction is 90 - 45 i degrees.
        float mid = (90.f - 45.f * i) * 3.14159265f / 180.f;
        eng::Shape s;
        s.points = pts;
        EXPECT_TRUE(eng::Contains(s, {2 * std::cos(mid), 2 * std::sin(mid)})) << i;
        EXPECT_EQ(game::WheelSegmentUnderPointer(45.f * i), i);
        EXPECT_EQ(game::WheelSegmentUnderPointer(45.f * i + 360.f * 3), i);
        EXPECT_EQ(game::WheelSegmentUnderPointer(45.f * i - 360.f * 2), i);
    }
}

TEST_F(WheelTest, TheResultIsCalledOutForASecondWhenTheWheelStops) {
    auto* callout = b.spinwheel->Child("WheelCallout");
    ASSERT_NE(callout, nullptr);
    auto& text = *callout->Get<eng::TextMesh>();
    for (int spin = 0; spin < 2; ++spin) {
        SCOPED_TRACE(spin);
        WheelGives(spin == 0 ? 5 : 10);
        OpenWheel();
        SwipeWorld({-2, 0}, {2, 0});
        ASSERT_TRUE(wheel().spinning);
        EXPECT_FALSE(text.visible);
        ASSERT_TRUE(RunUntil([&] { return wheel().donespin; }, 5));
        e.Step(kStep);
        EXPECT_TRUE(text.visible);
        EXPECT_EQ(text.text, spin == 0 ? "x5!" : "x10!");
        // The dispatch takes the result and closes the wheel; the call-out stays a moment.
        wheel().donespin = false;
        wheel().readytorepeat = false;
        g->bonusplay = false;
        Seconds(0.8);
        EXPECT_TRUE(text.visible);
        Seconds(0.3);
        EXPECT_FALSE(text.visible);
    }
}

}  // namespace
}  // namespace bonus_test
