// The level's camera shows the whole 8 x 8 board (and its frame) on every
// screen shape from a tall phone to a 4:3 tablet held either way.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game.h"
#include "gl/renderer.h"

namespace {

struct Aspect {
    const char* name;
    int w, h;
};
constexpr Aspect kAspects[] = {
    {"9:21", 900, 2100}, {"9:19.5", 1080, 2340}, {"9:16", 1080, 1920}, {"3:4", 1536, 2048},
    {"1:1", 1200, 1200}, {"16:9", 1920, 1080},   {"4:3", 2048, 1536},
};
constexpr float kBoardHalf = 4.35f;  // the frame around the tiles at -3.5 .. 3.5

TEST(CameraFit, LevelCameraKeepsTheBoardInView) {
    eng::Engine e;
    game::Register(e);
    e.LoadSceneNow("casino_level_1");
    e.Step(1.f / 60);
    eng::Camera* cam = e.scene().mainCamera();
    ASSERT_NE(cam, nullptr) << "the level has no camera";
    for (const auto& a : kAspects) {
        SCOPED_TRACE(a.name);
        e.SetScreenSize(a.w, a.h);
        gfx::ViewRect v = gfx::CameraView(*cam, a.w, a.h);
        EXPECT_LE(v.left, -kBoardHalf);
        EXPECT_GE(v.right, kBoardHalf);
        EXPECT_LE(v.bottom, -kBoardHalf);
        EXPECT_GE(v.top, kBoardHalf);
        // The view keeps the screen's shape (nothing stretched).
        EXPECT_NEAR((v.right - v.left) / (v.top - v.bottom), static_cast<float>(a.w) / a.h, 1e-3);
    }
}

// What the renderer shows agrees with the engine's own screen mapping (the
// one taps go through), also when the size it is handed differs from the
// engine's (a frame drawn just after a resize).
TEST(CameraFit, ViewMatchesTheEnginesScreenMapping) {
    eng::Engine e;
    e.RegisterScene("s", [](eng::Scene& s) {
        auto& c = s.Create("cam");
        c.localPosition = {1.5f, -2.f, -20};
        auto& cam = c.Add<eng::Camera>();
        cam.orthographicSize = 5;
        cam.fitWidth = 9.4f;
    });
    e.LoadSceneNow("s");
    eng::Camera* cam = e.scene().mainCamera();
    for (const auto& a : kAspects) {
        SCOPED_TRACE(a.name);
        e.SetScreenSize(a.w, a.h);
        gfx::ViewRect v = gfx::CameraView(*cam, a.w, a.h);
        eng::Vec3 bl = cam->ScreenToWorld({0, 0, 0}), tr = cam->ScreenToWorld({float(a.w), float(a.h), 0});
        EXPECT_NEAR(v.left, bl.x, 1e-3);
        EXPECT_NEAR(v.bottom, bl.y, 1e-3);
        EXPECT_NEAR(v.right, tr.x, 1e-3);
        EXPECT_NEAR(v.top, tr.y, 1e-3);
        EXPECT_GE(v.right - v.left, 9.4f - 1e-3);
        e.SetScreenSize(640, 480);  // the engine still has the old size
        gfx::ViewRect w = gfx::CameraView(*cam, a.w, a.h);
        EXPECT_NEAR(w.left, v.left, 1e-3);
        EXPECT_NEAR(w.top, v.top, 1e-3);
    }
}

}  // namespace
