// The renderer on a real GL ES context (Mesa's software GL through SDL's
// offscreen driver: no display needed). Pictures are read back and checked.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <GLES2/gl2.h>
#include <stb/stb_image_write.h>

#include "engine/engine.h"
#include "game_window.h"

namespace {

constexpr int kW = 200, kH = 200;  // 20 pixels per world unit with orthographicSize 5

struct Rgb {
    int r, g, b;
};

class RendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        char tmpl[] = "/tmp/reelmatch_renderXXXXXX";
        root_ = mkdtemp(tmpl);
        std::string sprites = root_ + "/sprites";
        (void)!system(("mkdir -p " + sprites).c_str());
        auto solid = [&](const char* name, unsigned char r, unsigned char g, unsigned char b, int w, int h) {
            std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
            for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
            stbi_write_png((sprites + "/" + name + ".png").c_str(), w, h, 4, px.data(), w * 4);
        };
        solid("red", 255, 0, 0, 16, 16);
        solid("blue", 0, 0, 255, 16, 16);
        solid("green", 0, 255, 0, 48, 48);
        std::ofstream(sprites + "/manifest.txt") << "red 2 2\nblue 2 2\ngreen 3 3\nbutton 40 40 ui\n";
        solid("button", 255, 255, 0, 16, 16);
        window_ = new app::GameWindow();
        app::WindowConfig c;
        c.width = kW;
        c.height = kH;
        c.vsync = false;
        std::string error;
        if (!window_->Open(c, root_, error)) {
            skipWhy_ = "no GL context: " + error;
            delete window_;
            window_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
        (void)!system(("rm -rf " + root_).c_str());
    }
    void SetUp() override {
        if (!window_) GTEST_SKIP() << skipWhy_;
        engine_ = std::make_unique<eng::Engine>();
        engine_->assets().SetRoot(root_);
        engine_->SetScreenSize(window_->drawableWidth(), window_->drawableHeight());
    }

    // Builds a scene with a camera and whatever `build` adds, then draws it.
    void Show(const std::function<void(eng::Scene&)>& build) {
        engine_->RegisterScene("t", [build](eng::Scene& s) {
            auto& cam = s.Create("cam");
            cam.localPosition = {0, 0, -20};
            auto& c = cam.Add<eng::Camera>();
            c.orthographicSize = 5;
            c.background = {0, 0, 0, 1};
            build(s);
        });
        engine_->LoadSceneNow("t");
        Frame();
    }
    void Frame() {
        engine_->Step(1.f / 60);
        window_->Draw(*engine_);
        ASSERT_TRUE(window_->renderer().ReadPixels(window_->drawableWidth(), window_->drawableHeight(), px_));
    }
    // The colour at a world point.
    Rgb At(float x, float y) const {
        int w = window_->drawableWidth(), h = window_->drawableHeight();
        float unit = 10.f / h;
        int sx = static_cast<int>(x / unit + w * 0.5f), sy = static_cast<int>(y / unit + h * 0.5f);
        size_t o = (static_cast<size_t>(h - 1 - sy) * w + sx) * 4;  // rows top first
        return {px_[o], px_[o + 1], px_[o + 2]};
    }
    eng::GameObject& SpriteAt(eng::Scene& s, const char* sprite, eng::Vec3 at, int sorting = 0) {
        auto& o = s.Create(sprite);
        o.localPosition = at;
        auto& sr = o.Add<eng::SpriteRenderer>();
        sr.sprite = s.engine().assets().sprite(sprite);
        sr.sortingOrder = sorting;
        return o;
    }

    static inline app::GameWindow* window_ = nullptr;
    static inline std::string root_, skipWhy_;
    std::unique_ptr<eng::Engine> engine_;
    std::vector<unsigned char> px_;
};

bool IsRed(Rgb c) { return c.r > 200 && c.g < 40 && c.b < 40; }
bool IsBlue(Rgb c) { return c.b > 200 && c.r < 40 && c.g < 40; }
bool IsBlack(Rgb c) { return c.r < 20 && c.g < 20 && c.b < 20; }

// Two overlapping pictures: which one ends up in front.
TEST_F(RendererTest, NearerThenSortingOrderThenCreationOrderIsInFront) {
    struct Case {
        const char* name;
        float zRed, zBlue;
        int sortRed, sortBlue;
        bool redFirst;  // created first
        bool redInFront;
    };
    const Case cases[] = {
        {"nearer wins although made first", -1, 0, 0, 0, true, true},
        {"farther loses although made last", 1, 0, 0, 0, false, false},
        {"same depth: higher sorting order", 0, 0, 2, 1, true, true},
        {"same depth and order: made last", 0, 0, 0, 0, false, true},
        {"same depth and order: made first", 0, 0, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show([&](eng::Scene& s) {
            if (c.redFirst) {
                SpriteAt(s, "red", {0, 0, c.zRed}, c.sortRed);
                SpriteAt(s, "blue", {0.5f, 0, c.zBlue}, c.sortBlue);
            } else {
                SpriteAt(s, "blue", {0.5f, 0, c.zBlue}, c.sortBlue);
                SpriteAt(s, "red", {0, 0, c.zRed}, c.sortRed);
            }
        });
        EXPECT_TRUE(IsRed(At(-0.8f, 0)));  // only red
        EXPECT_TRUE(IsBlue(At(1.3f, 0)));  // only blue
        Rgb overlap = At(0.25f, 0);
        EXPECT_TRUE(c.redInFront ? IsRed(overlap) : IsBlue(overlap));
    }
}

TEST_F(RendererTest, TransformAndTintApply) {
    eng::GameObject* o = nullptr;
    Show([&](eng::Scene& s) {
        auto& parent = s.Create("parent");
        parent.localPosition = {2, 1, 0};
        parent.localScale = {2, 0.5f, 1};
        o = &SpriteAt(s, "red", {0, 0, 0});
        o->SetParent(&parent, false);
        o->Get<eng::SpriteRenderer>()->color = {0, 1, 1, 1};  // red tinted by cyan: black
    });
    // 2 x 2 sprite scaled to 4 x 1 around (2, 1).
    EXPECT_TRUE(IsBlack(At(0.3f, 1)));
    o->Get<eng::SpriteRenderer>()->color = eng::Color::White();
    Frame();
    EXPECT_TRUE(IsRed(At(0.3f, 1)));
    EXPECT_TRUE(IsRed(At(3.7f, 1.3f)));
    EXPECT_TRUE(IsBlack(At(2, 1.7f)));  // squashed: no longer reaches here
    EXPECT_TRUE(IsBlack(At(4.3f, 1)));
    // Rotated a quarter turn: 1 wide, 4 tall.
    o->parent()->localRotation = 90;
    Frame();
    EXPECT_TRUE(IsRed(At(2, 2.7f)));
    EXPECT_TRUE(IsBlack(At(3.3f, 1)));
}

TEST_F(RendererTest, MaskerClipsToItsWindow) {
    eng::GameObject* strip = nullptr;
    static eng::Material masker;
    Show([&](eng::Scene& s) {
        auto& window = s.Create("window");
        window.localPosition = {1, 1, 0};
        masker = {"Masker", &window, {1, 1}};
        strip = &SpriteAt(s, "green", {1, 1, 0});
        strip->Get<eng::SpriteRenderer>()->material = &masker;
    });
    auto green = [](Rgb c) { return c.g > 200 && c.r < 40; };
    EXPECT_TRUE(green(At(1, 1)));
    EXPECT_TRUE(green(At(1.4f, 0.6f)));
    EXPECT_TRUE(IsBlack(At(1, 2)));  // inside the sprite, outside the window
    EXPECT_TRUE(IsBlack(At(-0.2f, 1)));
    // The strip scrolls; the window stays.
    strip->localPosition = {1, 2.5f, 0};  // now spans y 1 .. 4: only its bottom is in the window
    Frame();
    EXPECT_TRUE(green(At(1, 1.25f)));
    EXPECT_TRUE(IsBlack(At(1, 0.75f)));
    EXPECT_TRUE(IsBlack(At(1, 2.5f)));
}

TEST_F(RendererTest, UiDrawsOverTheWorldAndAnchorsToTheScreen) {
    eng::GameObject* button = nullptr;
    Show([&](eng::Scene& s) {
        button = &s.Create("button");
        auto& r = button->Add<eng::UIRect>();
        r.anchor = {0, 0};  // bottom left corner
        r.position = {216, 216};
        r.size = {216, 216};
        button->Add<eng::UIImage>().sprite = s.engine().assets().sprite("button");
        SpriteAt(s, "red", {-4, -4, -10});  // world, very near the camera, same place
    });
    // 200 px screen: ui scale 200/1920; the button's centre is 22.5 px from each edge.
    int h = window_->drawableHeight();
    size_t o = (static_cast<size_t>(h - 1 - 22) * window_->drawableWidth() + 22) * 4;
    EXPECT_GT(px_[o], 200);
    EXPECT_GT(px_[o + 1], 200);  // yellow: the UI is in front
    EXPECT_LT(px_[o + 2], 40);
}

// Rows with any ink in a column band: the height of what a label shows.
int InkRows(const std::vector<unsigned char>& px, int w, int h) {
    int rows = 0;
    for (int y = 0; y < h; ++y) {
        bool ink = false;
        for (int x = 0; x < w && !ink; ++x) ink = px[(static_cast<size_t>(y) * w + x) * 4] > 128;
        rows += ink;
    }
    return rows;
}

TEST_F(RendererTest, TextIsDrawnAtTheSizeAsked) {
    eng::TextLabel* label = nullptr;
    Show([&](eng::Scene& s) {
        auto& o = s.Create("label");
        auto& r = o.Add<eng::UIRect>();
        r.size = {1080, 1920};
        label = &o.Add<eng::TextLabel>();
        label->text = "HIH";
        label->fontSize = 400;  // reference pixels: about 42 screen pixels
        label->color = eng::Color::White();
    });
    int w = window_->drawableWidth(), h = window_->drawableHeight();
    int small = InkRows(px_, w, h);
    EXPECT_GT(small, 15);
    label->fontSize = 800;
    Frame();
    int big = InkRows(px_, w, h);
    EXPECT_NEAR(static_cast<double>(big) / small, 2.0, 0.25);
    label->visible = false;
    Frame();
    EXPECT_EQ(InkRows(px_, w, h), 0);
}

TEST_F(RendererTest, AnUnchangedFrameIsNotDrawnAgain) {
    eng::GameObject* o = nullptr;
    Show([&](eng::Scene& s) { o = &SpriteAt(s, "red", {0, 0, 0}); });
    for (int i = 0; i < 3; ++i) Frame();  // past the renderer's first frames (one pipeline state only)
    window_->Draw(*engine_);
    EXPECT_FALSE(window_->renderer().drewLastFrame());
    o->localPosition.x += 0.5f;
    engine_->Step(1.f / 60);
    EXPECT_TRUE(window_->Draw(*engine_));
    window_->renderer().ForceRedraw();
    EXPECT_TRUE(window_->Draw(*engine_));
}

// Redrawing only what changed leaves the same picture as drawing it whole.
TEST_F(RendererTest, PartialRedrawsMatchWholeFrames) {
    eng::GameObject *blue = nullptr, *red = nullptr;
    eng::TextMesh* text = nullptr;
    Show([&](eng::Scene& s) {
        SpriteAt(s, "green", {-2, 2, 1});
        red = &SpriteAt(s, "red", {0, 0, 0});
        blue = &SpriteAt(s, "blue", {1, 1, -1});
        auto& t = s.Create("text");
        t.localPosition = {0, -3, 0};
        text = &t.Add<eng::TextMesh>();
        text->text = "100";
        text->size = 1;
    });
    auto& r = window_->renderer();
    r.SetPreservedBackBuffer(true);  // an offscreen surface keeps its pixels
    int w = window_->drawableWidth(), h = window_->drawableHeight();
    auto front = [&] {
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        std::vector<unsigned char> flipped(px.size());  // top row first, as ReadPixels gives it
        for (int y = 0; y < h; ++y)
            std::memcpy(&flipped[static_cast<size_t>(y) * w * 4], &px[static_cast<size_t>(h - 1 - y) * w * 4],
                        static_cast<size_t>(w) * 4);
        for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
        return flipped;
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        bool partial;
    };
    const Step steps[] = {
        {"a picture moves", [&] { blue->localPosition.x -= 0.6f; }, true},
        {"one goes behind another", [&] { blue->localPosition.z = 2; }, false},
        {"a text changes", [&] { text->text = "250"; }, true},
        {"a tint changes",
         [&] {
             red->Get<eng::SpriteRenderer>()->color = {1, 0.5f, 0.5f, 1};
         },
         true},
        {"a picture fades (a pipeline change)",
         [&] {
             red->Get<eng::SpriteRenderer>()->color = {1, 1, 1, 0.5f};
         },
         false},
        {"a picture turns", [&] { red->localRotation = 30; }, true},
        // Quads that come or go change the frame's make-up; the rest keeps its order.
        {"a text gains a digit", [&] { text->text = "2500"; }, true},
        {"a picture hides", [&] { blue->Get<eng::SpriteRenderer>()->visible = false; }, true},
        {"and shows again", [&] { blue->Get<eng::SpriteRenderer>()->visible = true; }, true},
    };
    for (int i = 0; i < 3; ++i) Frame();  // past the renderer's first frames (one pipeline state only)
    for (const auto& st : steps) {
        SCOPED_TRACE(st.name);
        st.change();
        engine_->Step(1.f / 60);
        ASSERT_TRUE(window_->Draw(*engine_));
        if (st.partial) {
            EXPECT_LT(r.stats().redrawn, 0.6);
        }
        auto kept = front();
        ASSERT_TRUE(r.ReadPixels(w, h, px_));  // draws it whole
        size_t differ = 0;
        for (size_t i = 0; i < kept.size(); ++i) differ += kept[i] != px_[i];
        EXPECT_EQ(differ, 0u);
        window_->Draw(*engine_);  // nothing changed since: nothing drawn
        EXPECT_FALSE(r.drewLastFrame());
    }
    r.SetPreservedBackBuffer(false);
}

// When the glyph page fills, it is made again and every glyph is packed anew
// from its corner: a glyph quad may keep its place and coordinates but show
// another glyph's texels. The frame after such a change is drawn whole.
TEST_F(RendererTest, AFrameAfterTheGlyphPageIsMadeAgainIsDrawnWhole) {
    eng::TextMesh* text = nullptr;
    Show([&](eng::Scene& s) {
        auto& t = s.Create("text");
        t.localPosition = {-1, 2, 0};
        text = &t.Add<eng::TextMesh>();
        text->text = "1";
        text->size = 0.8f;
    });
    auto& r = window_->renderer();
    r.SetPreservedBackBuffer(true);
    for (int i = 0; i < 3; ++i) Frame();
    int page = r.stats().glyphPage;
    // Two large glyphs at a new size each frame, until the page is full.
    const char* pairs[] = {"AB", "CD", "EF", "GH", "JK", "MN", "PQ", "RS", "UV", "WX", "YZ", "23"};
    bool remade = false;
    for (int i = 0; i < 120 && !remade; ++i) {
        const int round = i / 12;  // each round of pairs one size larger
        text->text = pairs[i % 12];
        text->size = 2.5f + 0.1f * static_cast<float>(round);
        engine_->Step(1.f / 60);
        window_->Draw(*engine_);
        remade = r.stats().glyphPage != page;
        if (remade) {
            EXPECT_TRUE(r.drewLastFrame());
            EXPECT_EQ(r.stats().redrawn, 1.0);
        }
    }
    EXPECT_TRUE(remade) << "the text never filled the glyph page of " << page;
    r.SetPreservedBackBuffer(false);
}

TEST_F(RendererTest, AMissingPictureIsAStandInAndOneLogLine) {
    Show([&](eng::Scene& s) {
        auto& o = s.Create("ghost");
        auto& sr = o.Add<eng::SpriteRenderer>();
        sr.sprite = s.engine().assets().sprite("no_such_sprite");
        sr.size = {2, 2};
    });
    Rgb c = At(0, 0);
    EXPECT_FALSE(IsBlack(c));  // something shows where it should be
    Frame();
    Frame();
    size_t lines = 0;
    for (auto& l : engine_->log().lines()) lines += l.find("no_such_sprite") != std::string::npos;
    EXPECT_LE(lines, 1u);
}

}  // namespace
