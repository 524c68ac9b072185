// The map camera driven by scripted touches: drag, glide, pinch, bounds.
#include <gtest/gtest.h>

#include <cmath>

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

// Portrait 540 x 960, orthographic size 5, no width fit.
class CameraTest : public CameraFixture {
protected:
    CameraTest() : CameraFixture({}, 5, 0) {}
};

TEST_F(CameraTest, MapFollowsTheFingerByItsMoveTimesSensitivity) {
    e.input().Down(0, {200, 400});
    Steps(1);
    const eng::Vec3 before = Pos();
    e.input().Move(0, {230, 380});
    Steps(1);
    // Sensitivity follows the zoom: orthographic size / 5 = 1.
    EXPECT_NEAR(Pos().x, before.x - 30 * 1.f * kStep, 1e-4f);
    EXPECT_NEAR(Pos().y, before.y + 20 * 1.f * kStep, 1e-4f);
    EXPECT_FLOAT_EQ(Pos().z, -20);
}

TEST_F(CameraTest, SlowDragDoesNotGlide) {
    // 1.5 px a frame = 90 px/s, below the 100 px/s needed to glide.
    Drag({270, 480}, {1.5f, 0}, 20);
    const eng::Vec3 released = Pos();
    EXPECT_LT(released.x, 0);
    EXPECT_EQ(mover->glideSpeed(), 0);
    Steps(60);
    EXPECT_EQ(Pos(), released);
}

TEST_F(CameraTest, FastDragGlidesOnSlowingToAStopAfterTheInertiaDuration) {
    // 4 px a frame = 240 px/s to the right: the view glides on to the left.
    Drag({270, 480}, {4, 0}, 10);
    EXPECT_NEAR(mover->glideSpeed(), 240, 0.5f);
    const double ended = e.time();  // the frame of the release
    std::vector<float> steps;
    float last = Pos().x;
    while (e.time() - ended < 1.5) {
        Steps(1);
        steps.push_back(Pos().x - last);
        last = Pos().x;
    }
    // Moving left, each step shorter than the one before, until it stops.
    ASSERT_GT(steps.size(), 60u);
    EXPECT_LT(steps[0], 0);
    EXPECT_NEAR(steps[0], -240 * 0.05f * kStep, 0.01f);
    size_t moving = 0;
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i] != 0) {
            moving = i + 1;
            if (i > 0) {
                EXPECT_GT(steps[i], steps[i - 1] - 1e-6f) << i;
            }
        }
    // About inertiaDuration (1 s) of frames moved, then nothing.
    EXPECT_NEAR(moving * kStep, 1.0, 2.5 * kStep);
    EXPECT_EQ(mover->glideSpeed(), 0);
    // The total slide is the area under the falling speed: half of v * 0.05 * 1 s.
    EXPECT_NEAR(Pos().x - (-4 * 10 * 1.f * kStep), -0.5f * 240 * 0.05f, 0.15f);
}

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
    // Fingers 28 px further apart: zoomed in by 28 * 0.05.
    const float d0 = std::hypot(100.f, 100.f), d1 = std::hypot(120.f, 120.f);
    EXPECT_NEAR(cam->orthographicSize, 5 - (d1 - d0) * 0.05f, 1e-4f);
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
                             // which at aspect 540/960 is 40 / 0.5625 / 2.
                             ZoomCase{"out", {10, 10}, {530, 950}, {-6, -11}, 40 / (540.f / 960.f) / 2}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CameraTest, DragPastTheEdgeStopsAtTheBound) {
    // Ortho 5 at 540 x 960: the centre stays within x ±(20 - 2.8125), y ±15.
    Drag({500, 900}, {-25, -25}, 30);  // the view goes up-right, far past the edges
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
    EXPECT_NEAR(Pos().x, before.x - 30 * (fitted / 5) * kStep, 1e-4f);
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
    const float d0 = std::hypot(100.f, 100.f), d1 = std::hypot(120.f, 120.f);
    EXPECT_NEAR(cam->ViewHalfHeight(), fitted - (d1 - d0) * 0.05f, 1e-3f);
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

TEST(CameraMap, MaxZoomOfASquareMapInALandscapeView) {
    map_test::MapFixture f({.seed = 1, .width = 1600, .height = 900});
    f.Load();
    f.Steps(1);
    auto* mover = f.e.scene().FindComponent<CameraMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->maxZoom, 11.25f);
    EXPECT_FLOAT_EQ(mover->mapWidth, 40);
    EXPECT_FLOAT_EQ(mover->mapHeight, 40);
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
