// The renderer's draw list, built without GL: for every scene of the game
// (and a level played for a while), the order of what is drawn, the
// clipping of masked sprites and the batching; and a small scene whose
// draw list is known exactly.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/engine.h"
#include "gl/draw_list_builder.h"
#include "gl/image_decode.h"
#include "scenes/game.h"

namespace {

constexpr int kW = 540, kH = 960;

// Lines from the renderer or the assets (a picture or a font missing).
int RenderLines(eng::Engine& e) {
    int n = 0;
    for (auto& line : e.log().lines()) n += line.starts_with("RENDER:") || line.starts_with("ASSETS:");
    return n;
}

// An engine on the game's own assets, with its scenes.
void UseGame(eng::Engine& e) {
    e.assets().SetRoot(eng::FindAssetRoot(""));
    game::Register(e);
}

bool IsUi(const eng::Component* c) { return c->gameObject().Get<eng::UIRect>() != nullptr; }

// The key the world is drawn in: far to near, then sorting order, then
// creation order.
std::tuple<float, int, uint64_t> WorldKey(const eng::Component* c) {
    const eng::GameObject& o = c->gameObject();
    int sorting = 0;
    if (auto* sr = dynamic_cast<const eng::SpriteRenderer*>(c)) sorting = sr->sortingOrder;
    if (auto* tm = dynamic_cast<const eng::TextMesh*>(c)) sorting = tm->sortingOrder;
    return {-o.WorldMatrix().z, sorting, o.order()};
}

// Checks what holds for every frame of every scene; returns how many
// clipped sprites it saw.
int CheckList(eng::Engine& e, const gfx::DrawList& l) {
    int clipped = 0;
    // Batches: back to back over all vertices, whole triangles, and never
    // two neighbours that one draw call could have drawn.
    int next = 0;
    for (size_t i = 0; i < l.batches.size(); ++i) {
        const gfx::Batch& b = l.batches[i];
        EXPECT_EQ(b.first, next);
        EXPECT_GT(b.count, 0);
        EXPECT_EQ(b.count % 3, 0);
        next = b.first + b.count;
        if (i > 0) {
            EXPECT_FALSE(b.tex == l.batches[i - 1].tex && b.blend == l.batches[i - 1].blend) << "batch " << i;
        }
    }
    EXPECT_EQ(next, static_cast<int>(l.verts.size()));
    // Spans: back to back too, the world first in its order, then the UI in
    // creation order.
    next = 0;
    bool inUi = false;
    for (size_t i = 0; i < l.spans.size(); ++i) {
        const gfx::Span& s = l.spans[i];
        EXPECT_EQ(s.first, next);
        next = s.first + s.count;
        bool ui = IsUi(s.source);
        EXPECT_FALSE(inUi && !ui) << s.source->gameObject().name << " drawn after the UI";
        if (i > 0) {
            const eng::Component* prev = l.spans[i - 1].source;
            if (ui && IsUi(prev)) {
                EXPECT_LE(prev->gameObject().order(), s.source->gameObject().order()) << s.source->gameObject().name;
            } else if (!ui) {
                EXPECT_LE(WorldKey(prev), WorldKey(s.source)) << s.source->gameObject().name;
            }
        }
        inUi = inUi || ui;
        // A masked sprite stays inside its window.
        auto* sr = dynamic_cast<const eng::SpriteRenderer*>(s.source);
        if (sr && sr->material && sr->material->clipTo && sr->material->clipSize.x > 0) {
            ++clipped;
            eng::Camera* cam = e.scene().mainCamera();
            gfx::ViewRect v = gfx::CameraView(*cam, kW, kH);
            float unit = (v.top - v.bottom) / kH;
            eng::Vec3 c = sr->material->clipTo->position();
            eng::Vec2 half = sr->material->clipSize * 0.5f;
            float x0 = (c.x - half.x - v.left) / unit, x1 = (c.x + half.x - v.left) / unit;
            float y0 = (c.y - half.y - v.bottom) / unit, y1 = (c.y + half.y - v.bottom) / unit;
            for (int k = s.first; k < s.first + s.count; ++k) {
                const gfx::Vertex& p = l.verts[static_cast<size_t>(k)];
                EXPECT_TRUE(p.x >= x0 - 0.01f && p.x <= x1 + 0.01f && p.y >= y0 - 0.01f && p.y <= y1 + 0.01f)
                    << s.source->gameObject().name << " at " << p.x << "," << p.y;
            }
        }
    }
    EXPECT_EQ(next, static_cast<int>(l.verts.size()));
    return clipped;
}

TEST(DrawList, EveryScene) {
    for (const char* scene : {game::kFirstScene, "LevelMap", "casino_level_1"}) {
        SCOPED_TRACE(scene);
        eng::Engine e(eng::EngineOptions{.seed = 3, .width = kW, .height = kH});
        UseGame(e);
        e.LoadSceneNow(scene);
        gfx::NoTextures tex;
        gfx::DrawListBuilder b(tex);
        b.SetRoot(e.assets().root());
        ASSERT_TRUE(b.Init());
        e.Step(1.f / 60);
        const gfx::DrawList& l = b.Build(e, kW, kH);
        EXPECT_GE(l.spans.size(), 3u);
        EXPECT_GT(b.atlas().pages(), 1);  // the scene's pictures, beside the built-in ones
        CheckList(e, l);
        EXPECT_EQ(RenderLines(e), 0) << "a picture or a font is missing";
    }
}

// A level played by the built-in player: through spins (the reels are
// masked), cascades and bonus games.
TEST(DrawList, ALevelPlayedForAMinute) {
    eng::Engine e(eng::EngineOptions{.seed = 4, .width = kW, .height = kH});
    UseGame(e);
    game::InstallAutoplay(e);
    e.LoadSceneNow("casino_level_1");
    gfx::NoTextures tex;
    gfx::DrawListBuilder b(tex);
    b.SetRoot(e.assets().root());
    ASSERT_TRUE(b.Init());
    int clipped = 0;
    for (int f = 0; f < 60 * 60; ++f) {
        e.Step(1.f / 60);
        const gfx::DrawList& l = b.Build(e, kW, kH);
        if (f % 30 == 0) clipped += CheckList(e, l);
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(clipped, 0) << "no masked sprite was ever drawn";
}

// A scene small enough to know its draw list exactly.
class DrawListScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char tmpl[] = "/tmp/reelmatch_drawlistXXXXXX";
        root_ = mkdtemp(tmpl);
        std::string sprites = root_ + "/sprites";
        (void)!system(("mkdir -p " + sprites).c_str());
        auto solid = [&](const char* name, unsigned char a, int w, int h) {
            std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
            for (size_t i = 0; i < px.size(); i += 4) px[i] = 200, px[i + 1] = 100, px[i + 2] = 50, px[i + 3] = a;
            stbi_write_png((sprites + "/" + name + ".png").c_str(), w, h, 4, px.data(), w * 4);
        };
        solid("opaque", 255, 16, 16);
        solid("glass", 128, 16, 16);
        solid("wide", 255, 3000, 40);
        std::ofstream(sprites + "/manifest.txt") << "opaque 2 2\nglass 2 2\nwide 4 1\n";
    }
    static void TearDownTestSuite() { (void)!system(("rm -rf " + root_).c_str()); }

    // 200 x 200 pixels, 20 pixels a unit, the camera at the origin.
    const gfx::DrawList& Show(const std::function<void(eng::Scene&)>& build, int frames = 4) {
        e_.assets().SetRoot(root_);
        e_.SetScreenSize(200, 200);
        e_.RegisterScene("t", [build](eng::Scene& s) {
            auto& cam = s.Create("cam");
            cam.localPosition = {0, 0, -20};
            cam.Add<eng::Camera>().orthographicSize = 5;
            build(s);
        });
        e_.LoadSceneNow("t");
        b_.SetRoot(root_);
        b_.Init();
        for (int i = 0; i < frames; ++i) {
            e_.Step(1.f / 60);
            b_.Build(e_, 200, 200);
        }
        return b_.list();
    }
    eng::SpriteRenderer& Sprite(eng::Scene& s, const char* name, eng::Vec3 at, int sorting = 0) {
        auto& o = s.Create(name);
        o.localPosition = at;
        auto& sr = o.Add<eng::SpriteRenderer>();
        sr.sprite = s.engine().assets().sprite(name);
        sr.sortingOrder = sorting;
        return sr;
    }
    std::vector<std::string> Order(const gfx::DrawList& l) {
        std::vector<std::string> names;
        for (auto& s : l.spans) names.push_back(s.source->gameObject().name);
        return names;
    }

    static inline std::string root_;
    eng::Engine e_;
    gfx::NoTextures tex_;
    gfx::DrawListBuilder b_{tex_};
};

TEST_F(DrawListScene, OrderClippingAndBatches) {
    static eng::Material masker;
    const gfx::DrawList& l = Show([&](eng::Scene& s) {
        Sprite(s, "opaque", {0, 0, 1});    // far
        Sprite(s, "glass", {0, 0, 0}, 2);  // near, drawn above "opaque" below
        auto& near = Sprite(s, "opaque", {0, 0, 0}, 1);
        near.gameObject().name = "opaque near";
        auto& window = s.Create("window");
        window.localPosition = {1, 1, 0};
        masker = {"Masker", &window, {1, 1}};
        auto& masked = Sprite(s, "glass", {1, 1.5f, -1});  // 2 x 2 at (1, 1.5), cut to the window
        masked.gameObject().name = "masked";
        masked.material = &masker;
        Sprite(s, "opaque", {40, 0, -2}).gameObject().name = "off screen";
        auto& label = s.Create("label");
        label.Add<eng::UIRect>();
        auto& img = label.Add<eng::UIImage>();
        img.sprite = s.engine().assets().sprite("glass");
    });
    EXPECT_EQ(Order(l), (std::vector<std::string>{"opaque", "opaque near", "glass", "masked", "label"}));
    ASSERT_EQ(l.spans.size(), 5u);
    // Whole quads, except the masked one: cut to its window, 20 x 20 pixels
    // around (120, 120); the sprite off screen adds nothing.
    for (int i : {0, 1, 2, 4}) EXPECT_EQ(l.spans[static_cast<size_t>(i)].count, 6);
    const gfx::Span& m = l.spans[3];
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int k = m.first; k < m.first + m.count; ++k) {
        const gfx::Vertex& v = l.verts[static_cast<size_t>(k)];
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    // The sprite covers x 0..2, y 0.5..2.5; the window x and y 0.5..1.5.
    EXPECT_FLOAT_EQ(x0, 110);
    EXPECT_FLOAT_EQ(x1, 130);
    EXPECT_FLOAT_EQ(y0, 110);
    EXPECT_FLOAT_EQ(y1, 130);
    // The two opaque sprites share one unblended batch; the rest blends.
    ASSERT_EQ(l.batches.size(), 2u);
    EXPECT_FALSE(l.batches[0].blend);
    EXPECT_EQ(l.batches[0].count, 12);
    EXPECT_TRUE(l.batches[1].blend);
    EXPECT_EQ(l.batches[0].tex, l.batches[1].tex);  // one page
}

// A new scene keeps only the pages of what it shows.
TEST_F(DrawListScene, ANewSceneDropsThePagesOfTheSceneBefore) {
    Show([&](eng::Scene& s) { Sprite(s, "opaque", {0, 0, 0}); });
    ASSERT_TRUE(b_.atlas().Has("opaque"));
    const size_t oneScene = b_.atlas().textureBytes();
    e_.RegisterScene("u", [&](eng::Scene& s) {
        s.Create("cam").Add<eng::Camera>().orthographicSize = 5;
        Sprite(s, "glass", {0, 0, 0});
    });
    e_.LoadScene("u");
    e_.Step(1.f / 60);
    b_.Build(e_, 200, 200);
    EXPECT_FALSE(b_.atlas().Has("opaque"));
    EXPECT_TRUE(b_.atlas().Has("glass"));
    EXPECT_EQ(b_.atlas().pages(), 2);                // the built-in pictures' page and the scene's
    EXPECT_EQ(b_.atlas().textureBytes(), oneScene);  // both pictures are 16 x 16
}

// A picture whose file arrives later (the web build's second package) is a
// stand-in until then, and itself once told.
TEST_F(DrawListScene, APictureWhoseFileArrivesLaterIsReadThen) {
    std::string late = root_ + "/sprites/late.png";
    std::remove(late.c_str());
    std::ofstream(root_ + "/sprites/manifest.txt", std::ios::app) << "late 2 2\n";
    Show([&](eng::Scene& s) { Sprite(s, "late", {0, 0, 0}); });
    ASSERT_TRUE(b_.atlas().Has("late"));
    EXPECT_EQ(RenderLines(e_), 1);  // "cannot read ...; a stand-in is drawn"
    std::vector<unsigned char> px(size_t{16} * 16 * 4, 255);
    stbi_write_png(late.c_str(), 16, 16, 4, px.data(), 16 * 4);
    b_.AssetsArrived();
    const gfx::DrawList& l = b_.Build(e_, 200, 200);
    ASSERT_EQ(l.batches.size(), 1u);
    EXPECT_FALSE(l.batches[0].blend);  // the opaque picture itself, not the translucent stand-in
    std::remove(late.c_str());
}

TEST_F(DrawListScene, TheFirstFramesBlendEverything) {
    const gfx::DrawList& l = Show([&](eng::Scene& s) { Sprite(s, "opaque", {0, 0, 0}); }, 1);
    ASSERT_EQ(l.batches.size(), 1u);
    EXPECT_TRUE(l.batches[0].blend);
}

TEST_F(DrawListScene, APictureLargerThanAPageIsScaledToFitOne) {
    gfx::Image img;
    gfx::DecodePng(root_ + "/sprites/wide.png", img);
    ASSERT_TRUE(img.ok) << img.error;
    EXPECT_EQ(img.w + 2 * gfx::kPad, gfx::kPage);
    EXPECT_NEAR(img.h, 40.0 * img.w / 3000, 1);
    EXPECT_TRUE(img.opaque);
    // Scaled, not cropped: the middle keeps its colour.
    size_t mid = (static_cast<size_t>(img.h / 2 + gfx::kPad) * (img.w + 2 * gfx::kPad) + img.w / 2) * 4;
    EXPECT_EQ(img.px[mid], 200);
    EXPECT_EQ(img.px[mid + 3], 255);
    const gfx::DrawList& l = Show([&](eng::Scene& s) { Sprite(s, "wide", {0, 0, 0}); });
    EXPECT_EQ(RenderLines(e_), 0);
    EXPECT_EQ(l.verts.size(), 6u);
}

}  // namespace
