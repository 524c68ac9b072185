// The level's layouts on phone-sized screens: landscape puts the board at
// full height with the HUD and SPIN beside it (tiles at least 7 mm), portrait
// stays as built, the safe area keeps UI clear of a notch and a home
// indicator, and every text a player reads is at least 2.5 mm tall.
#include <cmath>

#include "level/level_fixture.h"
#include "scenes/level/level_layout.h"
#include "scenes/level/level_values.h"

namespace level_test {
namespace {

// A phone at 3 device pixels per CSS pixel, 96 CSS pixels an inch.
constexpr float kDensity = 3;
constexpr float kPxPerMm = kDensity * 96 / 25.4f;

struct Phone : Level {
    Phone(int w, int h) : Level(51) {
        e.SetScreenSize(w, h);
        Step();
    }
    struct Box {
        float x0, y0, x1, y1;
        bool Inside(const Box& o, float slack = 0.5f) const {
            return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
        }
        bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    Box Ui(const std::string& name) {
        eng::Vec2 c, s;
        auto* o = e.scene().Find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o || !e.UiRectOf(*o, c, s)) return {0, 0, 0, 0};
        return {c.x - s.x / 2, c.y - s.y / 2, c.x + s.x / 2, c.y + s.y / 2};
    }
    Box BoardOnScreen() {
        eng::Vec2 lo = e.WorldToScreen({-4.35f, -4.35f, 0}), hi = e.WorldToScreen({4.35f, 4.35f, 0});
        return {lo.x, lo.y, hi.x, hi.y};
    }
    float TileMm() {
        eng::Vec2 a = e.WorldToScreen({0, 0, 0}), b = e.WorldToScreen({1, 0, 0});
        return (b.x - a.x) / kPxPerMm;
    }
};

const char* const kHud[] = {"SCOREPanel", "CREDITSPanel", "BETPanel", "TARGETPanel"};

TEST(Layout, LandscapeBoardFillsTheHeightWithHudAndSpinBeside) {
    for (auto [w, h] : {std::pair{2532, 1170}, std::pair{1920, 1080}, std::pair{2048, 1536}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Phone L(w, h);
        auto* layout = L.e.scene().FindComponent<game::LevelLayout>();
        ASSERT_TRUE(layout->landscape());
        const Phone::Box screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
        const auto board = L.BoardOnScreen();
        EXPECT_TRUE(board.Inside(screen));
        EXPECT_GT(board.y1 - board.y0, 0.65f * h);  // the board takes the height
        if (w == 2532) {
            EXPECT_GE(L.TileMm(), 7);  // a landscape phone
        }
        const auto spin = L.Ui("SpinButton");
        EXPECT_GT(spin.x0, board.x1);  // SPIN right of the board
        for (const char* name : {"SpinButton", "PauseButton", "InfoButton"}) {
            EXPECT_TRUE(L.Ui(name).Inside(screen)) << name;
            EXPECT_FALSE(L.Ui(name).Overlaps(board)) << name;
        }
        for (const char* name : kHud) {
            auto r = L.Ui(name);
            EXPECT_TRUE(r.Inside(screen)) << name;
            EXPECT_LT(r.x1, board.x0) << name;  // the HUD left of it
            EXPECT_FALSE(r.Overlaps(L.Ui("PauseButton"))) << name;
        }
        // Nothing of the HUD overlaps another part of it.
        for (int i = 0; i + 1 < 4; ++i) EXPECT_FALSE(L.Ui(kHud[i]).Overlaps(L.Ui(kHud[i + 1])));
    }
}

TEST(Layout, PortraitStaysAsBuiltAndComesBackAfterATurn) {
    Phone L(1170, 2532);
    auto* layout = L.e.scene().FindComponent<game::LevelLayout>();
    EXPECT_FALSE(layout->landscape());
    auto* cam = L.e.scene().mainCamera();
    EXPECT_EQ(cam->orthographicSize, game::level::orthographicSize);
    EXPECT_EQ(cam->fitWidth, game::level::fitWidth);
    auto spin = L.Ui("SpinButton");
    auto bet = L.Ui("BETPanel");
    L.e.SetScreenSize(2532, 1170);
    L.Step();
    EXPECT_TRUE(layout->landscape());
    L.e.SetScreenSize(1170, 2532);
    L.Step();
    EXPECT_FALSE(layout->landscape());
    EXPECT_EQ(cam->fitWidth, game::level::fitWidth);
    auto spin2 = L.Ui("SpinButton");
    auto bet2 = L.Ui("BETPanel");
    EXPECT_EQ(spin.x0, spin2.x0);
    EXPECT_EQ(spin.y1, spin2.y1);
    EXPECT_EQ(bet.x0, bet2.x0);
    EXPECT_EQ(bet.y1, bet2.y1);
}

TEST(Layout, NothingThatTakesATapOrCarriesTextLiesUnderTheSafeAreaInsets) {
    for (auto [w, h] : {std::pair{1170, 2532}, std::pair{2532, 1170}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Phone L(w, h);
        // A notch and a home indicator: 47 and 34 CSS pixels, or at the sides in landscape.
        eng::Engine::Insets in = w < h ? eng::Engine::Insets{141, 0, 102, 0} : eng::Engine::Insets{0, 141, 63, 141};
        L.e.SetSafeArea(in);
        L.Step();
        const Phone::Box safe{in.left, in.bottom, w - in.right, h - in.top};
        int checked = 0;
        for (auto& o : L.e.scene().objects()) {
            if (o->IsTemplate() || !o->activeInHierarchy() || o->parent()) continue;  // top-level UI
            bool reads = false;
            if (auto* l = o->Get<eng::TextLabel>()) reads = l->visible && !l->text.empty();
            if (auto* b = o->Get<eng::Button>()) reads = reads || b->interactable;
            if (!reads || !o->Get<eng::UIRect>()) continue;
            ++checked;
            EXPECT_TRUE(L.Ui(o->name).Inside(safe)) << o->name;
        }
        EXPECT_GE(checked, 10);
    }
}

TEST(Layout, TextsReadAtLeastTwoAndAHalfMillimetresOnAPhone) {
    Phone L(1170, 2532);
    // The free-spin count as large as the credits.
    L.spinner->freespin = true;
    L.Step();
    const float s = L.e.uiScale();
    auto mm = [&](const eng::TextLabel& l) {
        return l.fontSize * s * std::fabs(l.gameObject().lossyScale().y) / kPxPerMm;
    };
    int checked = 0;
    for (auto& o : L.e.scene().objects()) {
        if (o->IsTemplate() || !o->activeInHierarchy()) continue;
        auto* l = o->Get<eng::TextLabel>();
        if (!l || !l->visible || l->text.empty()) continue;
        ++checked;
        EXPECT_GE(mm(*l), 2.5f) << o->name << " \"" << l->text << "\"";
    }
    EXPECT_GE(checked, 8);
    auto* count = L.e.scene().Find("FreeSpinsText")->Get<eng::TextLabel>();
    EXPECT_TRUE(count->visible);
    EXPECT_FLOAT_EQ(mm(*count), mm(*L.e.scene().Find("CREDITSText")->Get<eng::TextLabel>()));
}

TEST(Layout, TheBoardSlidingInPassesBehindTheProgressBar) {
    Level L(52);
    auto* bar = L.e.scene().Find("ProgressBar");
    auto* back = L.e.scene().Find("ProgressBarBack");
    // The tiles and the board's frame lie behind the bar (further from the camera).
    ASSERT_TRUE(L.Until([&] { return L.g->gameObject().position().y < 6; }, 10));
    for (int r = 0; r < L.g->sizey; ++r)
        for (int c = 0; c < L.g->sizex; ++c) {
            EXPECT_GT(L.Cell(r, c)->position().z, bar->position().z);
            EXPECT_GT(L.Cell(r, c)->position().z, back->position().z);
        }
    EXPECT_GT(L.e.scene().Find("BoardFrame")->position().z, back->position().z);
}

}  // namespace
}  // namespace level_test
