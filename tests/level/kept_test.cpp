// A component looked up once and kept (Kept): it answers what Get would
// answer now, after any change of the object asked about or of the scene.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "shared/scene_shape.h"

namespace {

TEST(Kept, AnswersWhatALookupWouldAnswerNow) {
    struct Case {
        const char* what;
        // Changes the scene and says which object is asked about afterwards.
        std::function<eng::GameObject*(eng::GameObject& a, eng::GameObject& b, eng::GameObject& none)> change;
    };
    const Case cases[] = {
        {"nothing", [](eng::GameObject& a, eng::GameObject&, eng::GameObject&) { return &a; }},
        {"another object", [](eng::GameObject&, eng::GameObject& b, eng::GameObject&) { return &b; }},
        {"a text added where none was asked for before",
         [](eng::GameObject&, eng::GameObject&, eng::GameObject& none) {
             none.Add<eng::TextMesh>();
             return &none;
         }},
        {"a second text on it",
         [](eng::GameObject& a, eng::GameObject&, eng::GameObject&) {
             a.Add<eng::TextMesh>();
             return &a;
         }},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        eng::Engine e{eng::EngineOptions{.seed = 1}};
        eng::GameObject *a = nullptr, *b = nullptr, *none = nullptr;
        e.RegisterScene("kept", [&](eng::Scene& s) {
            a = &s.Create("A");
            a->Add<eng::TextMesh>();
            b = &s.Create("B");
            b->Add<eng::TextMesh>();
            none = &s.Create("None");
        });
        e.LoadSceneNow("kept");
        e.Step(1.f / 60);
        game::Kept<eng::TextMesh> kept, keptNone;
        ASSERT_EQ(kept.Of(a), a->Get<eng::TextMesh>());
        ASSERT_EQ(keptNone.Of(none), nullptr);
        eng::GameObject* asked = k.change(*a, *b, *none);
        e.Step(1.f / 60);
        EXPECT_EQ(kept.Of(asked), asked->Get<eng::TextMesh>());
        EXPECT_EQ(keptNone.Of(none), none->Get<eng::TextMesh>());
        EXPECT_EQ(kept.Of(nullptr), nullptr);
    }
}

}  // namespace
