// The stand-alone reel set: three strips that scroll down and stay.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "reels/slot_spin_script.h"

namespace {

TEST(SlotSpinScript, StripsScrollToTheirStopsAndStay) {
    eng::Engine e;
    game::SlotSpinScript* s = nullptr;
    e.RegisterScene("deco", [&](eng::Scene& sc) {
        auto& root = sc.Create("Decoration");
        root.localPosition = {1, 2, 0};
        s = &root.Add<game::SlotSpinScript>();
        s->speed = 30;
        s->reel1 = &sc.Create("r1", &root);
        s->reel2 = &sc.Create("r2", &root);
        s->reel3 = &sc.Create("r3", &root);
    });
    e.LoadSceneNow("deco");
    e.Step(1.f / 60);
    s->ButtonClicker();
    eng::GameObject* reels[3] = {s->reel1, s->reel2, s->reel3};
    const size_t lengths[3] = {15, 30, 45};
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(reels[k]->children().size(), lengths[k]);
        // Holders at x + k, tiles a further k to the right: columns x, x + 2, x + 4.
        EXPECT_FLOAT_EQ(reels[k]->children()[3]->position().x, 1.f + 2 * k);
        EXPECT_FLOAT_EQ(reels[k]->children()[3]->position().y, 2.f + 3);
    }
    for (int i = 0; i < 60 * 3; ++i) e.Step(1.f / 60);
    EXPECT_TRUE(s->donereel1 && s->donereel2 && s->donereel3);
    const float depth[3] = {14, 29, 44};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(reels[k]->position(), (eng::Vec3{1.f + k, 2 - depth[k], 0}));
        EXPECT_EQ(reels[k]->children().size(), lengths[k]);  // the stopped strips stay
        // The last tile ends on the strip's row.
        EXPECT_NEAR(reels[k]->children().back()->position().y, 2, 1e-4f);
    }
}

}  // namespace
