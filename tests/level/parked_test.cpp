// Screens that wait off the view: the objective panel, the banners, the
// success screen and the bonus games. For windows from 9:21 to 21:9, played
// to the level's end by the built-in player, none of them is drawn in the
// view before it is meant to show: the panel, the banners and the success
// screen only while they move or at their place in the middle, the bonus
// games' parts only while a bonus game has the control (the wheel's
// call-out just after it).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "board/grid_gen.h"
#include "engine/engine.h"
#include "scenes/game.h"

namespace {

struct Bounds {
    float x0, x1, y0, y1;
    bool Meets(const Bounds& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Where the drawn parts of `root` and its children fall (world units),
// merged into `out`; false when nothing of it is drawn. The prize wheel's
// call-out is left out: it shows the multiplier for a second after the wheel
// has closed, over the board, as it is meant to.
bool Drawn(const eng::GameObject& root, Bounds& out, bool& any) {
    if (!root.activeSelf() || root.name == "WheelCallout") return any;
    eng::Vec2 size{0, 0};
    if (auto* sr = root.Get<eng::SpriteRenderer>(); sr && sr->visible) size = sr->WorldSize();
    if (auto* tm = root.Get<eng::TextMesh>(); tm && tm->visible && !tm->text.empty())
        size = {tm->size * 0.6f * static_cast<float>(tm->text.size()), tm->size};
    if (size.x > 0) {
        eng::Vec3 p = root.position(), s = root.lossyScale();
        float hx = std::fabs(size.x * s.x) / 2, hy = std::fabs(size.y * s.y) / 2;
        if (std::fmod(std::fabs(root.rotationZ()), 180.f) > 0.01f) hx = hy = std::hypot(hx, hy);  // turned: its circle
        Bounds b{p.x - hx, p.x + hx, p.y - hy, p.y + hy};
        if (!any) out = b;
        out = {std::min(out.x0, b.x0), std::max(out.x1, b.x1), std::min(out.y0, b.y0), std::max(out.y1, b.y1)};
        any = true;
    }
    for (auto* ch : root.children()) Drawn(*ch, out, any);
    return any;
}

struct Size {
    int w, h;
    bool alsoAFailure;  // also play a level that is lost
};

TEST(ParkedScreens, StayOutOfEveryViewUntilTheyShow) {
    const Size sizes[] = {
        {360, 840, true},     // 9:21
        {390, 844, false},    // a phone
        {768, 1024, false},   // 3:4
        {1024, 768, false},   // 4:3
        {1920, 1080, false},  // 16:9
        {2520, 1080, true},   // 21:9
    };
    const char* moving[] = {"ObjectivePanel", "LevelCompleteBanner", "LevelFailedBanner", "SuccessScreen"};
    const char* bonus[] = {"SpinWheel", "TreasureHunt", "DiceGame"};
    for (const Size& size : sizes) {
        bool won = false, lost = false;
        for (uint64_t seed = 1; seed <= 30 && !(won && (lost || !size.alsoAFailure)); ++seed) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " seed " + std::to_string(seed));
            eng::Engine e(eng::EngineOptions{.seed = seed, .width = size.w, .height = size.h});
            e.assets().SetRoot(eng::FindAssetRoot(""));  // the real pictures' sizes
            game::Register(e);
            game::InstallAutoplay(e);
            // Once it has a win, the last level, whose target is hard to reach, brings a failure sooner.
            e.LoadSceneNow(won ? "casino_level_12" : "casino_level_1");
            auto* g = e.scene().FindComponent<game::GridGen>();
            ASSERT_FALSE(g->successscreen->Get<eng::SpriteRenderer>()->sprite->missing) << "no pictures";
            std::map<std::string, eng::Vec3> last;
            while (!e.quitRequested() && e.time() < 600) {
                e.Step(1.f / 60);
                auto* cam = e.scene().mainCamera();
                ASSERT_NE(cam, nullptr);
                float hh = cam->ViewHalfHeight(), hw = hh * cam->aspect();
                eng::Vec3 c = cam->gameObject().position();
                const Bounds view{c.x - hw, c.x + hw, c.y - hh, c.y + hh};
                for (const char* name : moving) {
                    eng::GameObject* o = nullptr;
                    for (auto& p : e.scene().objects())
                        if (p->name == name && !p->IsTemplate()) o = p.get();
                    ASSERT_NE(o, nullptr) << name;
                    eng::Vec3 at = o->position();
                    bool still = last.count(name) && (last[name] - at).Length() < 1e-4f;
                    last[name] = at;
                    Bounds b{};
                    bool any = false;
                    if (!o->activeInHierarchy() || !Drawn(*o, b, any) || !b.Meets(view)) continue;
                    bool home = std::fabs(at.x) < 1e-3f && std::fabs(at.y) < 1e-3f;
                    ASSERT_TRUE(!still || home)
                        << name << " waits in view at (" << at.x << ", " << at.y << ") at " << e.time() << " s";
                }
                for (const char* name : bonus) {
                    auto* o = e.scene().Find(name);
                    ASSERT_NE(o, nullptr) << name;
                    Bounds b{};
                    bool any = false;
                    if (!g->bonusplay && Drawn(*o, b, any) && b.Meets(view))
                        ADD_FAILURE() << name << " shows with no bonus game playing, at " << e.time() << " s";
                }
                if (::testing::Test::HasFailure()) return;
            }
            ASSERT_TRUE(e.quitRequested()) << "the level did not end";
            (e.log().Contains("Level Completed") ? won : lost) = true;
        }
        EXPECT_TRUE(won) << size.w << "x" << size.h;
        if (size.alsoAFailure) {
            EXPECT_TRUE(lost) << size.w << "x" << size.h;
        }
    }
}

}  // namespace
