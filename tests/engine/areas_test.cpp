// Trigger areas: overlap of each pair of shapes, contact begins (once, on
// both objects, and again after re-enabling), sweeping of fast moves and
// turns, a listener that joins later, listeners that name the tags they act
// on, and press picking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/engine.h"

namespace {

constexpr float kStep = 1.f / 60;

eng::Shape Box(eng::Vec2 c, eng::Vec2 size) {
    eng::Shape s;
    eng::Vec2 h = size * 0.5f;
    s.points = {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}};
    return s;
}
eng::Shape Circle(eng::Vec2 c, float r) {
    eng::Shape s;
    s.circle = true;
    s.center = c;
    s.radius = r;
    return s;
}
eng::Shape Poly(std::vector<eng::Vec2> p) {
    eng::Shape s;
    s.points = std::move(p);
    return s;
}

TEST(Overlap, ShapePairs) {
    // A concave "C": the gap between its arms is outside it.
    auto c = Poly({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {3, 2}, {3, 3}, {0, 3}});
    struct Case {
        const char* what;
        eng::Shape a, b;
        bool overlap;
    };
    std::vector<Case> cases = {
        {"boxes apart", Box({0, 0}, {1, 1}), Box({2, 0}, {1, 1}), false},
        {"boxes crossing", Box({0, 0}, {1, 1}), Box({0.5f, 0.5f}, {1, 1}), true},
        {"boxes only touching", Box({0, 0}, {1, 1}), Box({1, 0}, {1, 1}), false},
        {"box inside box", Box({0, 0}, {4, 4}), Box({0.2f, 0}, {1, 1}), true},
        {"circle in box", Circle({0, 0}, 0.1f), Box({0, 0}, {2, 2}), true},
        {"circle near box edge", Circle({1.3f, 0}, 0.4f), Box({0, 0}, {2, 2}), true},
        {"circle apart", Circle({2, 2}, 0.4f), Box({0, 0}, {2, 2}), false},
        {"circles", Circle({0, 0}, 1), Circle({1.5f, 0}, 1), true},
        {"box in the C's gap", c, Box({2.5f, 1.5f}, {0.4f, 0.4f}), false},
        {"box on the C's arm", c, Box({2.5f, 0.5f}, {0.4f, 0.4f}), true},
        {"circle in the C's gap", c, Circle({2.5f, 1.5f}, 0.3f), false},
    };
    for (auto& k : cases) {
        EXPECT_EQ(eng::Overlaps(k.a, k.b), k.overlap) << k.what;
        EXPECT_EQ(eng::Overlaps(k.b, k.a), k.overlap) << k.what << " (swapped)";
    }
}

struct Counter : eng::Behaviour<Counter> {
    std::vector<std::string> hits;
    int presses = 0;
    void OnContactBegin(eng::Area&, eng::Area& other) override { hits.push_back(other.gameObject().name); }
    void OnPressed() override { ++presses; }
};

struct AreaTest : ::testing::Test {
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    void SetUp() override {
        auto& cam = s.Create("cam");
        cam.localPosition = {0, 0, -20};
        cam.Add<eng::Camera>().orthographicSize = 8;
    }
    eng::GameObject& BoxObj(const char* name, eng::Vec3 pos, eng::Vec2 size) {
        auto& o = s.Create(name);
        o.localPosition = pos;
        o.Add<eng::BoxArea>().size = size;
        o.Add<Counter>();
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
};

TEST_F(AreaTest, ContactBeginsOnceOnBothAndAgainAfterReenabling) {
    auto& a = BoxObj("a", {0, 0, 0}, {1, 1});
    auto& b = BoxObj("b", {0.5f, 0, 0}, {1, 1});
    Steps(3);
    EXPECT_EQ(a.Get<Counter>()->hits, (std::vector<std::string>{"b"}));
    EXPECT_EQ(b.Get<Counter>()->hits, (std::vector<std::string>{"a"}));
    b.Get<eng::BoxArea>()->enabled = false;
    Steps(2);
    b.Get<eng::BoxArea>()->enabled = true;
    Steps(2);
    EXPECT_EQ(a.Get<Counter>()->hits.size(), 2u);
}

TEST_F(AreaTest, AFastMoverAtTheLargestStepNeverPassesThroughUnseen) {
    auto& wall = BoxObj("wall", {0, 0, 0}, {0.1f, 4});
    auto& bullet = BoxObj("bullet", {-5, 0, 0}, {0.1f, 0.1f});
    engine.Step(kStep);
    bullet.localPosition = {5, 0, 0};  // 10 units in one frame
    engine.Step(1.f);                  // capped to the largest step
    EXPECT_EQ(wall.Get<Counter>()->hits, (std::vector<std::string>{"bullet"}));
}

TEST_F(AreaTest, ATurningWheelReportsEverySegmentItSweepsInOrder) {
    // Pointer at the top; a face with 8 wedge segments turning under it.
    auto& root = s.Create("root");
    auto& pointer = root.Add<eng::BoxArea>();
    pointer.size = {0.2f, 0.4f};
    pointer.offset = {0, 2.8f};
    auto& rec = root.Add<Counter>();
    auto& face = s.Create("face", &root);
    for (int i = 0; i < 8; ++i) {
        auto& seg = s.Create("seg" + std::to_string(i), &face);
        auto& poly = seg.Add<eng::PolygonArea>();
        float mid = (90 - 45 * i) * 3.14159265f / 180;
        poly.points.push_back({0, 0});
        for (int k = 0; k <= 4; ++k) {
            float a = mid - 0.3927f + 0.19635f * k;
            poly.points.push_back({3 * std::cos(a), 3 * std::sin(a)});
        }
    }
    engine.Step(kStep);
    ASSERT_EQ(rec.hits, (std::vector<std::string>{"seg0"}));
    // Turn by 100 degrees per frame: more than two segments each frame.
    for (int f = 1; f <= 2; ++f) {
        face.localRotation = 100.f * f;
        engine.Step(kStep);
    }
    // Turning counter-clockwise brings the segments on the right (1, 2, ...) under the top.
    EXPECT_EQ(rec.hits, (std::vector<std::string>{"seg0", "seg1", "seg2", "seg3", "seg4"}));
}

TEST_F(AreaTest, AnAreaPlacedWhileOutOfPlayIsNotSweptFromWhereItWas) {
    // A wall between the old and the new place of a mover that is out of
    // play (object inactive, or area disabled) while it is put elsewhere.
    auto& wall = BoxObj("wall", {0, 0, 0}, {0.1f, 4});
    auto& target = BoxObj("target", {5, 0, 0}, {1, 1});
    auto& hidden = BoxObj("hidden", {-5, 0, 0}, {0.5f, 0.5f});
    auto& off = BoxObj("off", {-5, 1, 0}, {0.5f, 0.5f});
    engine.Step(kStep);
    hidden.SetActive(false);
    off.Get<eng::BoxArea>()->enabled = false;
    engine.Step(kStep);
    hidden.localPosition = {5, 0, 0};
    off.localPosition = {5, 0.5f, 0};
    hidden.SetActive(true);
    off.Get<eng::BoxArea>()->enabled = true;
    engine.Step(kStep);
    EXPECT_TRUE(wall.Get<Counter>()->hits.empty());
    EXPECT_EQ(target.Get<Counter>()->hits, (std::vector<std::string>{"hidden", "off"}));
    // Once in play, a move is swept again.
    hidden.localPosition = {-5, 0, 0};
    engine.Step(kStep);
    EXPECT_EQ(wall.Get<Counter>()->hits, (std::vector<std::string>{"hidden"}));
}

TEST_F(AreaTest, AChangedOutlineAndAMirroredObjectAreSeen) {
    auto& a = BoxObj("a", {0, 0, 0}, {1, 1});
    auto& b = BoxObj("b", {2, 0, 0}, {1, 1});
    Steps(3);
    EXPECT_TRUE(a.Get<Counter>()->hits.empty());
    b.Get<eng::BoxArea>()->size = {3.5f, 1};  // grows over a, without moving
    Steps(2);
    EXPECT_EQ(a.Get<Counter>()->hits, (std::vector<std::string>{"b"}));

    // A concave "L" seen through a mirror: its notch stays empty.
    auto& l = s.Create("L");
    l.localPosition = {0, 10, 0};
    l.localScale = {-1, 1, 1};
    l.Add<eng::PolygonArea>().points = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    l.Add<Counter>();
    auto& inNotch = BoxObj("inNotch", {-2.5f, 12.5f, 0}, {0.4f, 0.4f});
    auto& onArm = BoxObj("onArm", {-2.5f, 10.5f, 0}, {0.4f, 0.4f});
    Steps(2);
    EXPECT_TRUE(inNotch.Get<Counter>()->hits.empty());
    EXPECT_EQ(onArm.Get<Counter>()->hits, (std::vector<std::string>{"L"}));
}

TEST_F(AreaTest, AListenerThatJoinsLaterHearsOnlyContactsThatBeginAfterIt) {
    // Areas of objects without a listener; then one gains a listener while
    // it lies on two of them (one turned and stretched), after a slide.
    auto quiet = [&](const char* name, eng::Vec3 pos, eng::Vec2 size) -> eng::GameObject& {
        auto& o = s.Create(name);
        o.localPosition = pos;
        o.Add<eng::BoxArea>().size = size;
        return o;
    };
    auto& mover = quiet("mover", {-3, 0, 0}, {1, 1});
    quiet("under", {0, 0, 0}, {1, 1});
    auto& turned = quiet("turned", {0.6f, 0.6f, 0}, {1, 0.2f});
    turned.localRotation = 45;
    turned.localScale = {1.5f, 1, 1};
    quiet("ahead", {3, 0, 0}, {1, 1});
    quiet("far", {3, 5, 0}, {1, 1});
    Steps(2);
    mover.localPosition = {0.2f, 0, 0};  // slides onto "under" and "turned" in the last step
    Steps(1);
    auto& ears = mover.Add<Counter>();
    Steps(2);
    EXPECT_TRUE(ears.hits.empty());  // those contacts were under way before it listened
    mover.localPosition = {3, 0, 0};
    Steps(1);
    EXPECT_EQ(ears.hits, (std::vector<std::string>{"ahead"}));
    mover.localPosition = {0.2f, 0, 0};
    Steps(1);
    std::vector<std::string> back(ears.hits.begin() + 1, ears.hits.end());
    std::sort(back.begin(), back.end());
    EXPECT_EQ(back, (std::vector<std::string>{"turned", "under"}));
    // A listener that joins an object lying apart from everything hears the first contact.
    auto& loner = quiet("loner", {-6, 5, 0}, {1, 1});
    Steps(1);
    auto& lonerEars = loner.Add<Counter>();
    loner.localPosition = {3, 5, 0};
    Steps(1);
    EXPECT_EQ(lonerEars.hits, (std::vector<std::string>{"far"}));
}

// A listener that names the tags it acts on (as the coin collector does).
struct TagCounter : eng::Behaviour<TagCounter> {
    std::vector<std::string> hits;
    void OnContactBegin(eng::Area&, eng::Area& other) override { hits.push_back(other.gameObject().name); }
    std::vector<std::string> ContactTags() const override { return {"Coin", std::string(70, 'L')}; }
};

TEST_F(AreaTest, ListenersThatNameTagsLeaveOtherAreasOutOfPlay) {
    auto& collector = s.Create("collector");
    collector.Add<eng::BoxArea>().size = {2, 6};
    auto& heard = collector.Add<TagCounter>();
    struct Case {
        const char* name;
        std::string tag;
        bool onChild;  // the area sits on a child of the tagged object
        bool heard;
    };
    const std::vector<Case> cases = {
        {"coin", "Coin", false, true},
        {"held", "Coin", true, true},
        {"plain", "", false, false},
        {"cash", "Cash", false, false},  // a heard tag's length, not its name
        {"long", std::string(70, 'L'), false, true},
        {"longer", std::string(70, 'M'), false, false},
    };
    std::vector<eng::GameObject*> movers;
    for (size_t i = 0; i < cases.size(); ++i) {
        auto& o = s.Create(cases[i].name);
        o.tag = cases[i].tag;
        o.localPosition = {5, -2.5f + static_cast<float>(i), 0};
        eng::GameObject& carrier = cases[i].onChild ? s.Create(std::string(cases[i].name) + "'s area", &o) : o;
        carrier.Add<eng::BoxArea>().size = {0.5f, 0.5f};
        movers.push_back(&o);
    }
    auto slideIn = [&] {
        Steps(2);
        for (auto* o : movers) o->localPosition.x = 0;  // onto the collector in one step
        Steps(1);
        for (auto* o : movers) o->localPosition.x = 5;
        Steps(1);
        std::vector<std::string> got = heard.hits;
        heard.hits.clear();
        std::sort(got.begin(), got.end());
        return got;
    };
    std::vector<std::string> expected;
    for (const Case& k : cases)
        if (k.heard) expected.push_back(k.onChild ? std::string(k.name) + "'s area" : k.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(slideIn(), expected);

    // A listener that names no tag may act on any contact: every area is in
    // play again, from where it lies (a contact already under way begins for nobody).
    BoxObj("far listener", {0, 40, 0}, {1, 1});
    Steps(2);
    EXPECT_TRUE(heard.hits.empty());
    expected.clear();
    for (const Case& k : cases) expected.push_back(k.onChild ? std::string(k.name) + "'s area" : k.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(slideIn(), expected);
}

TEST_F(AreaTest, ATagListenerThatJoinsLaterHearsOnlyContactsThatBeginAfterIt) {
    // No listener anywhere yet: nothing is in play. Then one that names "Coin"
    // joins an object lying on a coin.
    auto& box = s.Create("box");
    box.Add<eng::BoxArea>().size = {1, 1};
    auto& coin = s.Create("coin");
    coin.tag = "Coin";
    coin.localPosition = {0.3f, 0, 0};
    coin.Add<eng::BoxArea>().size = {1, 1};
    Steps(3);
    auto& ears = box.Add<TagCounter>();
    Steps(2);
    EXPECT_TRUE(ears.hits.empty());  // under way before it listened
    coin.localPosition = {4, 0, 0};
    Steps(1);
    coin.localPosition = {0.3f, 0, 0};
    Steps(1);
    EXPECT_EQ(ears.hits, (std::vector<std::string>{"coin"}));
}

TEST_F(AreaTest, PressPicksTheEnabledAreaNearestTheCamera) {
    auto& back = BoxObj("back", {0, 0, 1}, {2, 2});
    auto& front = BoxObj("front", {0, 0, -5}, {2, 2});
    engine.TapWorld({0.2f, 0.2f, 0});
    Steps(2);
    EXPECT_EQ(front.Get<Counter>()->presses, 1);
    EXPECT_EQ(back.Get<Counter>()->presses, 0);
    front.Get<eng::BoxArea>()->enabled = false;
    engine.TapWorld({0.2f, 0.2f, 0});
    Steps(2);
    EXPECT_EQ(back.Get<Counter>()->presses, 1);
    engine.TapWorld({5, 5, 0});  // nothing there
    Steps(2);
    EXPECT_EQ(back.Get<Counter>()->presses, 1);
}

TEST_F(AreaTest, UiButtonsClickOnReleaseAndTakeThePress) {
    auto& under = BoxObj("under", {0, -7, 0}, {20, 4});
    auto& b = s.Create("spin");
    auto& r = b.Add<eng::UIRect>();
    r.anchor = {0.5f, 0};
    r.position = {0, 200};
    r.size = {300, 300};
    int clicks = 0;
    auto& btn = b.Add<eng::Button>();
    btn.onClick = [&] { ++clicks; };
    eng::Vec2 c, sz;
    ASSERT_TRUE(engine.UiRectOf(b, c, sz));
    EXPECT_NEAR(c.x, 270, 1e-3);
    EXPECT_NEAR(c.y, 100, 1e-3);  // 200 reference pixels at half scale
    engine.input().Tap(c);
    engine.Step(kStep);
    EXPECT_EQ(clicks, 0);  // pressed, not yet released
    engine.Step(kStep);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(under.Get<Counter>()->presses, 0);
    btn.interactable = false;  // a disabled button lets the press through
    engine.input().Tap(c);
    Steps(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(under.Get<Counter>()->presses, 1);
}

// Of the buttons under the point, the one on the object made last that can be
// clicked takes it; an object's first button speaks for the object, however
// late the button was added.
TEST_F(AreaTest, TheButtonUnderThePointIsOnTheLastMadeObjectThatCanBeClicked) {
    auto button = [&](eng::GameObject& o) -> eng::Button& {
        if (!o.Get<eng::UIRect>()) o.Add<eng::UIRect>().size = {300, 300};
        return o.Add<eng::Button>();
    };
    auto& panel = s.Create("panel");
    auto& early = s.Create("early", &panel);
    auto& late = s.Create("late");
    auto& lateButton = button(late);  // listed before early's, made after it
    auto& earlyButton = button(early);
    auto& spare = button(late);  // a second button on late: late's first one decides
    eng::Vec2 at, size;
    ASSERT_TRUE(engine.UiRectOf(late, at, size));
    EXPECT_EQ(engine.ButtonAt(at), &late);
    EXPECT_EQ(engine.ButtonAt({at.x + size.x, at.y}), nullptr);
    struct Case {
        const char* what;
        std::function<void()> change, undo;
        eng::GameObject* expected;
    };
    const std::vector<Case> cases = {
        {"late's first button not interactable", [&] { lateButton.interactable = false; },
         [&] { lateButton.interactable = true; }, &early},
        {"late's first button disabled", [&] { lateButton.enabled = false; }, [&] { lateButton.enabled = true; },
         &early},
        {"late's second button not interactable", [&] { spare.interactable = false; },
         [&] { spare.interactable = true; }, &late},
        {"late inactive", [&] { late.SetActive(false); }, [&] { late.SetActive(true); }, &early},
        {"late inactive, early's parent too",
         [&] {
             late.SetActive(false);
             panel.SetActive(false);
         },
         [&] {
             late.SetActive(true);
             panel.SetActive(true);
         },
         nullptr},
        {"paused, only early takes presses then",
         [&] {
             engine.SetPaused(true);
             earlyButton.whilePaused = true;
         },
         [&] {
             engine.SetPaused(false);
             earlyButton.whilePaused = false;
         },
         &early},
        {"late removed", [&] { s.Destroy(late); }, nullptr, &early},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(engine.ButtonAt(at), c.expected);
        if (c.undo) c.undo();
        EXPECT_EQ(engine.ButtonAt(at), c.undo ? &late : &early);
    }
}

TEST(InputTest, TouchPhasesAndThePrimaryPointer) {
    eng::Input in;
    in.Down(0, {10, 10});
    in.Move(0, {20, 10});
    in.Move(0, {40, 10});
    in.Up(0, {40, 10});
    std::vector<eng::TouchPhase> phases;
    std::vector<float> dx;
    for (int f = 0; f < 5; ++f) {
        in.BeginFrame(f / 60.0);
        if (f == 0) {
            EXPECT_TRUE(in.pressedThisFrame());
        }
        for (auto& t : in.touches()) {
            phases.push_back(t.phase);
            dx.push_back(t.deltaPosition.x);
        }
    }
    using P = eng::TouchPhase;
    EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Moved, P::Moved, P::Ended}));
    EXPECT_EQ(dx, (std::vector<float>{0, 10, 20, 0}));
    EXPECT_TRUE(in.Idle());
}

TEST(InputTest, LiveMovesMergeButScriptedSwipesKeepAFramePerMove) {
    eng::Input in;
    in.coalesceMoves = true;
    in.Down(1, {0, 0});
    in.BeginFrame(0);
    in.Move(1, {5, 0});
    in.Move(1, {9, 0});
    in.BeginFrame(1 / 60.0);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].deltaPosition.x, 9);  // both live moves in one frame
    in.Up(1, {9, 0});
    in.BeginFrame(2 / 60.0);
    in.BeginFrame(3 / 60.0);

    in.Swipe({0, 0}, {30, 0}, 3);
    int moved = 0;
    for (int f = 0; f < 8; ++f) {
        in.BeginFrame((4 + f) / 60.0);
        for (auto& t : in.touches()) moved += t.phase == eng::TouchPhase::Moved;
    }
    EXPECT_EQ(moved, 3);
}

}  // namespace
