// The animator: which clip plays for which parameters, which frame shows
// when, and which sprite renderer it drives.
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

constexpr float kStep = 1.f / 60;

struct Clips {
    eng::Sprite f0{"blink_0"}, f1{"blink_1"}, o0{"open_0"}, o1{"open_1"}, o2{"open_2"}, o3{"open_3"};
    eng::AnimationClip blink{"blink", 0.5f, true, {&f0, &f1}};
    eng::AnimationClip open{"open", 1.f, false, {&o0, &o1, &o2, &o3}};
};

void Steps(eng::Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Step(kStep);
}

TEST(Animator, TheFirstStateWhoseParameterIsOnPlaysFromItsStartElseIdle) {
    Clips c;
    eng::Engine e;
    auto& box = e.scene().Create("box");
    auto& sr = box.Add<eng::SpriteRenderer>();
    auto& an = box.Add<eng::Animator>();
    an.idle = &c.blink;
    an.SetStates({{"openit", &c.open}, {"closeit", &c.blink}});
    EXPECT_FALSE(an.GetBool("openit"));
    // A parameter set before the states are given counts as well.
    auto& lid = e.scene().Create("lid");
    auto& lidSprite = lid.Add<eng::SpriteRenderer>();
    auto& lidAnimator = lid.Add<eng::Animator>();
    lidAnimator.SetBool("openit", true);
    lidAnimator.SetStates({{"closeit", &c.blink}, {"openit", &c.open}});
    Steps(e, 1);
    EXPECT_EQ(lidSprite.sprite, &c.o0);
    EXPECT_EQ(an.current(), &c.blink);
    EXPECT_EQ(sr.sprite, &c.f0);
    Steps(e, 18);  // 0.3 s into the loop of 0.5 s: its second half
    EXPECT_EQ(sr.sprite, &c.f1);
    Steps(e, 15);  // 0.55 s: round again
    EXPECT_EQ(sr.sprite, &c.f0);

    an.SetBool("closeit", true);
    an.SetBool("openit", true);  // the first state listed wins
    EXPECT_TRUE(an.GetBool("openit"));
    Steps(e, 1);
    EXPECT_EQ(an.current(), &c.open);
    EXPECT_EQ(sr.sprite, &c.o0);
    Steps(e, 33);  // 0.55 s of 1 s: the third of four frames
    EXPECT_EQ(sr.sprite, &c.o2);
    Steps(e, 60);  // a clip that does not loop stays on its last frame
    EXPECT_EQ(sr.sprite, &c.o3);

    an.SetBool("openit", false);
    an.SetBool("closeit", false);
    EXPECT_FALSE(an.GetBool("openit"));
    Steps(e, 1);
    EXPECT_EQ(an.current(), &c.blink);
    EXPECT_EQ(sr.sprite, &c.f0);
}

TEST(Animator, DrivesTheRendererOfItsOwnObjectOnceThereIsOne) {
    Clips c;
    eng::Engine e;
    auto& box = e.scene().Create("box");
    box.Add<eng::Animator>().idle = &c.open;
    Steps(e, 2);  // no renderer yet: nothing to drive
    auto& sr = box.Add<eng::SpriteRenderer>();
    Steps(e, 1);
    EXPECT_EQ(sr.sprite, &c.o0);

    // A copy of a playing animator drives the copy's renderer, not the source's.
    eng::GameObject& copy = e.scene().Instantiate(box, {2, 0, 0});
    auto* copied = copy.Get<eng::SpriteRenderer>();
    ASSERT_NE(copied, nullptr);
    sr.sprite = nullptr;
    copied->sprite = nullptr;
    Steps(e, 1);
    EXPECT_EQ(sr.sprite, &c.o0);
    EXPECT_EQ(copied->sprite, &c.o0);
}

}  // namespace
