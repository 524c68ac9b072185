// The map camera driven by scripted touches: drag, glide, pinch, bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "map_fixture.h"
#include "progression/camera_mover.h"

namespace {

using game::CameraMover;
constexpr float kStep = 1.f / 60;

// A bare camera with the mover on it, on a screen of the given size.
class CameraFixture : public ::testing::Test {
protected:
    CameraFixture(eng::EngineOptions screen, float orthographicSize, float fitWidth)
        : e(screen), size_(orthographicSize), fit_(fitWidth) {}
    void SetUp() override {
        e.RegisterScene("Cam", [this](eng::Scene& s) {
            auto& o = s.Create("Main Camera");
            o.localPosition = {0, 0, -20};
            cam = &o.Add<eng::Camera>();
            cam->orthographicSize = size_;
            cam->fitWidth = fit_;
            mover = &o.Add<CameraMover>();
        });
        e.LoadSceneNow("Cam");
        e.Step(kStep);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) e.Step(kStep);
    }
    eng::Vec3 Pos() const { return cam->gameObject().position(); }
    // One finger down at `from`, then `frames` moves of `step` pixels, one a frame.
    void Drag(eng::Vec2 from, eng::Vec2 step, int frames, bool release = true) {
        e.input().Down(0, from);
        for (int i = 1; i <= frames; ++i) e.input().Move(0, from + step * static_cast<float>(i));
        if (release) e.input().Up(0, from + step * static_cast<float>(frames));
        Steps(frames + 1 + (release ? 1 : 0));
    }

    eng::Engine e;
    eng::Camera* cam = nullptr;
    CameraMover* mover = nullptr;

private:
    float size_, fit_;
};

// Portrait 540 x 960, orthographic size 5, no width fit: 10 units over
// 960 pixels.
class CameraTest : public CameraFixture {
protected:
    CameraTest() : CameraFixture({}, 5, 0) {}
    const float unit = 10.f / 960;  // world units per pixel
};

TEST_F(CameraTest, TheMapPointUnderTheFingerStaysUnderIt) {
    e.input().Down(0, {200, 400});
    Steps(1);
    const eng::Vec3 under = cam->ScreenToWorld({200, 400, 0});
    const eng::Vec2 path[] = {{230, 380}, {231, 380}, {290, 300}, {250, 420}};
    for (eng::Vec2 p : path) {
        e.input().Move(0, p);
        Steps(1);
        const eng::Vec3 now = cam->ScreenToWorld({p.x, p.y, 0});
        EXPECT_NEAR(now.x, under.x, 1e-4f) << p.x;
        EXPECT_NEAR(now.y, under.y, 1e-4f) << p.y;
    }
    EXPECT_FLOAT_EQ(Pos().z, -20);
}

// A 60 px drag moves the map 60 px on any screen and at any frame rate: the
// step and the screen's pixel count must not enter the follow.
struct FollowCase {
    const char* label;
    int width, height;  // the screen in pixels (a phone at density 1 and 3)
    float step;         // the frame step
    int frames;         // over how many frames the finger moves
};

class CameraFollow : public ::testing::TestWithParam<FollowCase> {};

TEST_P(CameraFollow, ADragOf60PixelsMovesTheMap60Pixels) {
    const FollowCase& c = GetParam();
    eng::Engine e({.seed = 1, .width = c.width, .height = c.height});
    e.RegisterScene("Cam", [](eng::Scene& s) {
        auto& o = s.Create("Main Camera");
        o.localPosition = {0, 0, -20};
        auto& cam = o.Add<eng::Camera>();
        cam.orthographicSize = 7;
        cam.fitWidth = 7.8f;
        o.Add<CameraMover>();
        s.Create("Marker").localPosition = {1, 2, 0};
    });
    e.LoadSceneNow("Cam");
    e.Step(c.step);
    eng::GameObject* marker = e.scene().Find("Marker");
    const eng::Vec2 before = e.WorldToScreen(marker->position());
    const float density = c.width / 390.f;
    const eng::Vec2 from{c.width * 0.5f, c.height * 0.4f}, drag{60 * density, -25 * density};
    e.input().Down(0, from);
    e.Step(c.step);
    for (int i = 1; i <= c.frames; ++i) {
        e.input().Move(0, from + drag * (static_cast<float>(i) / c.frames));
        e.Step(c.step);
    }
    const eng::Vec2 held = e.WorldToScreen(marker->position());
    EXPECT_NEAR(held.x - before.x, drag.x, 0.01f * density);
    EXPECT_NEAR(held.y - before.y, drag.y, 0.01f * density);
    // Held still, then lifted: the map stays where the finger left it.
    for (int i = 0; i < 10; ++i) e.Step(c.step);
    e.input().Up(0, from + drag);
    for (int i = 0; i < 90; ++i) e.Step(c.step);
    const eng::Vec2 after = e.WorldToScreen(marker->position());
    EXPECT_NEAR(after.x - before.x, drag.x, 0.01f * density);
    EXPECT_NEAR(after.y - before.y, drag.y, 0.01f * density);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFollow,
                         ::testing::Values(FollowCase{"density1_60fps", 390, 844, 1.f / 60, 20},
                                           FollowCase{"density1_30fps", 390, 844, 1.f / 30, 10},
                                           FollowCase{"density3_60fps", 1170, 2532, 1.f / 60, 20},
                                           FollowCase{"density3_30fps", 1170, 2532, 1.f / 30, 10},
                                           FollowCase{"density3_one_move", 1170, 2532, 1.f / 60, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CameraTest, SlowDragDoesNotGlide) {
    // 1.5 px a frame = 90 px/s, below the 100 px/s needed to glide.
    Drag({270, 480}, {1.5f, 0}, 20);
    const eng::Vec3 released = Pos();
    EXPECT_NEAR(released.x, -30 * unit, 1e-4f);
    EXPECT_EQ(mover->glideSpeed(), 0);
    Steps(60);
    EXPECT_EQ(Pos(), released);
}

TEST_F(CameraTest, AFingerThatRestsBeforeLiftingDoesNotGlide) {
    e.input().Down(0, {270, 480});
    for (int i = 1; i <= 10; ++i) e.input().Move(0, {270.f + 8 * i, 480});
    Steps(11);
    Steps(12);  // 0.2 s at rest
    e.input().Up(0, {350, 480});
    Steps(1);
    const eng::Vec3 released = Pos();
    Steps(60);
    EXPECT_EQ(Pos(), released);
}

// Fast drags released: the map goes on the way the finger went, at the
// finger's speed, slowing linearly to a stop over inertiaDuration, so the
// glide covers half of speed x duration, at 30 and at 60 frames a second.
struct GlideCase {
    const char* label;
    float step;
    int frames;
    float pixelsPerFrame;
};

class CameraGlide : public CameraTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(CameraGlide, AFastDragGlidesByTimeNotByFrames) {
    const GlideCase& c = GetParam();
    e.input().Down(0, {100, 480});
    e.Step(c.step);
    for (int i = 1; i <= c.frames; ++i) {
        e.input().Move(0, {100 + c.pixelsPerFrame * i, 480});
        e.Step(c.step);
    }
    e.input().Up(0, {100 + c.pixelsPerFrame * c.frames, 480});
    e.Step(c.step);
    const float speed = c.pixelsPerFrame / c.step;
    EXPECT_NEAR(mover->glideSpeed(), speed, 0.5f);
    const float released = Pos().x;
    EXPECT_NEAR(released, -c.pixelsPerFrame * c.frames * unit, 1e-4f);
    std::vector<float> steps;
    float last = released;
    const double ended = e.time();
    while (e.time() - ended < 1.5) {
        e.Step(c.step);
        steps.push_back(Pos().x - last);
        last = Pos().x;
    }
    // Moving left (the finger went right), each step shorter than the one before.
    ASSERT_FALSE(steps.empty());
    EXPECT_LT(steps[0], 0);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i], steps[i - 1] - 1e-6f) << i;
    EXPECT_EQ(mover->glideSpeed(), 0);
    EXPECT_NEAR(Pos().x - released, -0.5f * speed * 1.f * unit, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CameraGlide,
                         ::testing::Values(GlideCase{"at60", 1.f / 60, 10, 4}, GlideCase{"at30", 1.f / 30, 5, 8},
                                           GlideCase{"uneven", 1.f / 45, 7, 6}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CameraTest, ANewTouchStopsAGlideAtOnce) {
    Drag({270, 480}, {6, 0}, 8);
    Steps(10);
    ASSERT_GT(mover->glideSpeed(), 0);
    e.input().Down(0, {100, 100});
    Steps(1);
    EXPECT_EQ(mover->glideSpeed(), 0);
    const eng::Vec3 held = Pos();
    Steps(10);  // held still
    EXPECT_EQ(Pos(), held);
    e.input().Up(0, {100, 100});
    Steps(30);
    EXPECT_EQ(Pos(), held);
}

TEST_F(CameraTest, PinchHeldStillChangesNothing) {
    e.input().Down(0, {150, 400});
    e.input().Down(1, {400, 600});
    Steps(20);
    ASSERT_EQ(e.input().touchCount(), 2);
    EXPECT_NEAR(Pos().x, 0, 1e-5f);
    EXPECT_NEAR(Pos().y, 0, 1e-5f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
}

TEST_F(CameraTest, PinchKeepsThePointBetweenTheFingersInPlace) {
    // Off the centre, far enough from the map's edge that the bounds keep out.
    e.input().Down(0, {300, 500});
    e.input().Down(1, {400, 600});
    Steps(1);
    const eng::Vec3 under = cam->ScreenToWorld({350, 550, 0});
    e.input().Move(0, {290, 490});
    e.input().Move(1, {410, 610});
    Steps(1);
    // Fingers 1.2 times as far apart: 1.2 times closer.
    EXPECT_NEAR(cam->orthographicSize, 5 / 1.2f, 1e-4f);
    const eng::Vec3 now = cam->ScreenToWorld({350, 550, 0});
    EXPECT_NEAR(now.x, under.x, 1e-3f);
    EXPECT_NEAR(now.y, under.y, 1e-3f);
}

struct ZoomCase {
    const char* label;
    eng::Vec2 a0, b0, step;  // fingers start at a0 and b0; a moves by -step, b by +step each frame
    float expect;            // the zoom it stops at
};

class CameraZoom : public CameraTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(CameraZoom, ZoomStopsAtItsBound) {
    const ZoomCase& c = GetParam();
    e.input().Down(0, c.a0);
    e.input().Down(1, c.b0);
    Steps(1);
    for (int i = 1; i <= 40; ++i) {
        e.input().Move(0, c.a0 - c.step * static_cast<float>(i));
        e.input().Move(1, c.b0 + c.step * static_cast<float>(i));
        Steps(1);
        EXPECT_GE(cam->orthographicSize, mover->minZoom);
        EXPECT_LE(cam->orthographicSize, mover->maxZoom);
    }
    EXPECT_FLOAT_EQ(cam->orthographicSize, c.expect);
}

INSTANTIATE_TEST_SUITE_P(Bounds, CameraZoom,
                         ::testing::Values(
                             // Apart: zoom in down to minZoom 1.
                             ZoomCase{"in", {260, 470}, {280, 490}, {6, 6}, 1},
                             // Together from far apart: zoom out up to maxZoom,
                             // where the 40 x 40 map fills the 540 x 960 screen's height.
                             ZoomCase{"out", {10, 10}, {530, 950}, {-6, -11}, 20}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CameraTest, DragPastTheEdgeStopsAtTheBound) {
    // Ortho 5 at 540 x 960: the centre stays within x ±(20 - 2.8125), y ±15.
    Drag({500, 900}, {-60, -60}, 30);  // the view goes up-right, far past the edges
    Steps(90);
    EXPECT_FLOAT_EQ(mover->boundMaxX(), 20 - 5 * 0.5625f);
    EXPECT_FLOAT_EQ(mover->boundMaxY(), 15);
    EXPECT_FLOAT_EQ(Pos().x, mover->boundMaxX());
    EXPECT_FLOAT_EQ(Pos().y, mover->boundMaxY());
    EXPECT_FLOAT_EQ(Pos().z, -20);
}

TEST_F(CameraTest, ClampHoldsAfterEveryFrameEvenWhenMovedByOthers) {
    cam->gameObject().SetPosition({-100, 100, -20});
    Steps(1);
    EXPECT_FLOAT_EQ(Pos().x, mover->boundMinX());
    EXPECT_FLOAT_EQ(Pos().y, mover->boundMaxY());
}

// The map's camera on a tall phone (9:19.5): its fitWidth widens the view
// beyond the orthographic size, and the mover works with the view shown.
class FittedCameraTest : public CameraFixture {
protected:
    FittedCameraTest() : CameraFixture(eng::EngineOptions{.seed = 1, .width = 720, .height = 1560}, 7, 7.8f) {}
    const float fitted = 7.8f / (2 * (720.f / 1560.f));  // 8.45 units of half height
};

TEST_F(FittedCameraTest, BoundsAndDragFollowTheFittedView) {
    ASSERT_NEAR(cam->ViewHalfHeight(), fitted, 1e-4f);
    EXPECT_NEAR(mover->boundMaxY(), 20 - fitted, 1e-4f);
    EXPECT_NEAR(mover->boundMaxX(), 20 - 3.9f, 1e-4f);
    e.input().Down(0, {300, 700});
    Steps(1);
    const eng::Vec3 before = Pos();
    e.input().Move(0, {330, 700});
    Steps(1);
    EXPECT_NEAR(Pos().x, before.x - 30 * (2 * fitted / 1560), 1e-4f);
}

TEST_F(FittedCameraTest, APinchZoomsFromTheViewShownAndKeepsTheMidpointInPlace) {
    e.input().Down(0, {300, 700});
    e.input().Down(1, {400, 800});
    Steps(1);
    const eng::Vec3 under = cam->ScreenToWorld({350, 750, 0});
    e.input().Move(0, {290, 690});
    e.input().Move(1, {410, 810});
    Steps(1);
    // Zoomed in at once, from 8.45 rather than from the hidden 7.
    EXPECT_NEAR(cam->ViewHalfHeight(), fitted / 1.2f, 1e-3f);
    const eng::Vec3 now = cam->ScreenToWorld({350, 750, 0});
    EXPECT_NEAR(now.x, under.x, 1e-3f);
    EXPECT_NEAR(now.y, under.y, 1e-3f);
    // Zooming back out follows the fingers too, with no dead zone.
    e.input().Move(0, {300, 700});
    e.input().Move(1, {400, 800});
    Steps(1);
    EXPECT_NEAR(cam->ViewHalfHeight(), fitted, 1e-3f);
}

TEST_F(FittedCameraTest, AScreenThatChangesSizeGetsNewBounds) {
    e.SetScreenSize(1560, 720);  // the phone turned
    Steps(1);
    const float half = cam->ViewHalfHeight();
    EXPECT_NEAR(mover->boundMaxY(), 20 - half, 1e-4f);
    EXPECT_NEAR(mover->boundMaxX(), 20 - half * (1560.f / 720.f), 1e-4f);
    cam->gameObject().SetPosition({100, -100, -20});
    Steps(1);
    EXPECT_FLOAT_EQ(Pos().x, mover->boundMaxX());
    EXPECT_FLOAT_EQ(Pos().y, mover->boundMinY());
}

// Zoomed out as far as it goes, on any screen and after the screen turns,
// the view stays inside the map: nothing beyond it ever shows.
TEST_F(FittedCameraTest, FullZoomOutStaysInsideTheMapAlsoWhenTheScreenTurns) {
    auto viewInsideMap = [&] {
        const float hh = cam->ViewHalfHeight(), hw = hh * cam->aspect();
        const eng::Vec3 p = Pos();
        EXPECT_LE(p.x + hw, 20 + 1e-3f);
        EXPECT_GE(p.x - hw, -20 - 1e-3f);
        EXPECT_LE(p.y + hh, 20 + 1e-3f);
        EXPECT_GE(p.y - hh, -20 - 1e-3f);
    };
    e.input().Down(0, {10, 10});
    e.input().Down(1, {710, 1550});
    Steps(1);
    for (int i = 1; i <= 30; ++i) {
        e.input().Move(0, {10.f + 11 * i, 10.f + 25 * i});
        e.input().Move(1, {710.f - 11 * i, 1550.f - 25 * i});
        Steps(1);
        viewInsideMap();
    }
    EXPECT_FLOAT_EQ(cam->ViewHalfHeight(), 20);  // the map's height fills the tall screen
    e.input().Up(0, {340, 760});
    e.input().Up(1, {380, 790});
    Steps(2);
    e.SetScreenSize(1560, 720);
    Steps(1);
    EXPECT_NEAR(cam->ViewHalfHeight() * cam->aspect(), 20, 1e-3f);  // now its width fills the wide one
    viewInsideMap();
}

TEST_F(FittedCameraTest, FocusGlidesToAPointWithinTheBoundsAndATouchStopsIt) {
    mover->FocusOn({3, -6, 0});
    EXPECT_TRUE(mover->focusing());
    Steps(static_cast<int>(mover->focusSeconds * 60) + 2);
    EXPECT_FALSE(mover->focusing());
    EXPECT_NEAR(Pos().x, 3, 1e-4f);
    EXPECT_NEAR(Pos().y, -6, 1e-4f);
    // A point near the edge: the camera stops where the map's edge allows.
    mover->FocusOn({-19, 19, 0});
    Steps(static_cast<int>(mover->focusSeconds * 60) + 2);
    EXPECT_NEAR(Pos().x, mover->boundMinX(), 1e-4f);
    EXPECT_NEAR(Pos().y, mover->boundMaxY(), 1e-4f);
    // A touch during the glide leaves the camera where it stands.
    mover->FocusOn({0, 0, 0});
    Steps(5);
    e.input().Down(0, {300, 700});
    Steps(1);
    EXPECT_FALSE(mover->focusing());
    const eng::Vec3 held = Pos();
    Steps(40);
    EXPECT_EQ(Pos(), held);
}

TEST(CameraMap, MaxZoomOfASquareMapInALandscapeView) {
    // The defaults: a 40 x 40 map in a 16:9 view.
    eng::Engine e({.seed = 1, .width = 1600, .height = 900});
    e.RegisterScene("Cam", [](eng::Scene& s) {
        auto& o = s.Create("Main Camera");
        o.Add<eng::Camera>();
        o.Add<CameraMover>();
    });
    e.LoadSceneNow("Cam");
    e.Step(kStep);
    EXPECT_FLOAT_EQ(e.scene().FindComponent<CameraMover>()->maxZoom, 11.25f);
    // The level map's own 24 x 24 map: its height fills a phone, its width a landscape view.
    for (auto [w, h, zoom] : {std::tuple{1600, 900, 12 / (16.f / 9)}, std::tuple{1170, 2532, 12.f}}) {
        map_test::MapFixture f({.seed = 1, .width = w, .height = h});
        f.Load();
        f.Steps(1);
        auto* mover = f.e.scene().FindComponent<CameraMover>();
        ASSERT_NE(mover, nullptr);
        EXPECT_FLOAT_EQ(mover->mapWidth, 24);
        EXPECT_FLOAT_EQ(mover->mapHeight, 24);
        EXPECT_NEAR(mover->maxZoom, zoom, 1e-4f) << w << "x" << h;
    }
}

TEST(CameraMap, WideMapTakesHalfItsHeight) {
    eng::Engine e({.seed = 1, .width = 540, .height = 960});
    e.RegisterScene("Cam", [](eng::Scene& s) {
        auto& o = s.Create("Main Camera");
        o.Add<eng::Camera>();
        auto& m = o.Add<CameraMover>();
        m.mapWidth = 60;
        m.mapHeight = 30;
    });
    e.LoadSceneNow("Cam");
    e.Step(kStep);
    EXPECT_FLOAT_EQ(e.scene().FindComponent<CameraMover>()->maxZoom, 15);
}

}  // namespace
