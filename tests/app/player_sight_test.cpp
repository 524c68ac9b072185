// What the built-in player sees of the scene: it keeps what it looked up
// between frames, and every change of the scene's make-up that can change a
// lookup's answer reaches it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "progression/navigation_buttons.h"
#include "reels/spinner.h"
#include "tools/autoplay/autoplay_parts.h"

namespace {

// An engine with a small scene for the lookups: a spinner on A, a second one on B, which is turned
// off, an empty object made before both, and a back button. The scene's builder keeps a pointer to
// the stage, so a stage stays where it was made.
struct Stage {
    eng::Engine e{eng::EngineOptions{.seed = 1}};
    eng::GameObject *early = nullptr, *a = nullptr, *b = nullptr, *back = nullptr;
    game::Spinner *spinA = nullptr, *spinB = nullptr;
    game::BackToMapBtn* backBtn = nullptr;

    Stage() {
        e.RegisterScene("sight", [this](eng::Scene& s) {
            early = &s.Create("Early");  // made first, with nothing on it yet
            a = &s.Create("A");
            spinA = &a->Add<game::Spinner>();
            b = &s.Create("B");
            spinB = &b->Add<game::Spinner>();
            // Turned off, B leaves A's spinner as the only one a lookup can find at the start.
            b->SetActive(false);
            back = &s.Create("Back");
            backBtn = &back->Add<game::BackToMapBtn>();
        });
        e.LoadSceneNow("sight");
        // One frame is played so that the first look meets a running scene.
        e.Step(1.f / 60);
    }
};

TEST(PlayerSight, ALookupKeptBetweenFramesFollowsTheScene) {
    struct Case {
        const char* what;
        std::function<void(Stage&)> change;
        // A function, not a pointer, because the objects exist only once the case's stage is
        // built, and one change makes the expected spinner itself.
        std::function<const game::Spinner*(Stage&)> spinner;
        bool backSeen;
    };
    // With several active spinners the one on the object made first wins: turning on B changes
    // nothing, while a spinner added to Early takes over from A's. Being under an inactive parent
    // hides a spinner just as turning off its own object does.
    const Case cases[] = {
        {"nothing changes", [](Stage&) {}, [](Stage& k) { return k.spinA; }, true},
        {"the first one turned off", [](Stage& k) { k.a->SetActive(false); }, [](Stage&) { return nullptr; }, true},
        {"another turned on", [](Stage& k) { k.b->SetActive(true); }, [](Stage& k) { return k.spinA; }, true},
        {"the first one off, another on",
         [](Stage& k) {
             k.a->SetActive(false);
             k.b->SetActive(true);
         },
         [](Stage& k) { return k.spinB; }, true},
        {"the first one removed", [](Stage& k) { k.e.scene().Destroy(*k.a); }, [](Stage&) { return nullptr; }, true},
        {"one added to an earlier object", [](Stage& k) { k.spinB = &k.early->Add<game::Spinner>(); },
         [](Stage& k) { return k.spinB; }, true},
        {"the first one moved under an inactive parent", [](Stage& k) { k.a->SetParent(k.b); },
         [](Stage&) { return nullptr; }, true},
        {"the back button's object turned off", [](Stage& k) { k.back->SetActive(false); },
         [](Stage& k) { return k.spinA; }, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stage k;
        // This look fills what is kept between frames; without it the change would meet nothing
        // kept and the test would prove little. Its results are checked before the change, since
        // the next look may reuse the same storage.
        const auto& before = game::autoplay::Look(k.e);
        EXPECT_EQ(before.spinner, k.spinA);
        ASSERT_EQ(before.backs.size(), 1u);
        c.change(k);
        k.e.Step(1.f / 60);
        const auto& now = game::autoplay::Look(k.e);
        EXPECT_EQ(now.spinner, c.spinner(k));
        // A fresh search of the scene has to agree, which also checks the answer written in the
        // table.
        EXPECT_EQ(now.spinner, k.e.scene().FindComponent<game::Spinner>());
        EXPECT_EQ(now.backs.size(), c.backSeen ? 1u : 0u);
    }
}

}  // namespace
