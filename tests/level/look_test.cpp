// How the level scene looks at its key moments: tiles drawn only inside the
// board, the table cleared when the level ends, medals in their slots, and
// a HUD whose values read at one size from the first frame.
#include "level/level_fixture.h"
#include "scenes/level/level_values.h"

namespace level_test {
namespace {

bool Inside(const eng::Material& m, eng::Vec2 p, float half) {
    eng::Vec3 c = m.clipTo->position();
    return p.x - half >= c.x - m.clipSize.x * 0.5f - 1e-4f && p.x + half <= c.x + m.clipSize.x * 0.5f + 1e-4f &&
           p.y - half >= c.y - m.clipSize.y * 0.5f - 1e-4f && p.y + half <= c.y + m.clipSize.y * 0.5f + 1e-4f;
}

TEST(LevelLook, TilesDrawOnlyInsideTheBoard) {
    Level L(7);
    ASSERT_TRUE(L.Open());
    // Every settled tile draws through the board's window, and lies wholly in it.
    for (int r = 0; r < L.g->sizey; ++r)
        for (int c = 0; c < L.g->sizex; ++c) {
            auto* sr = Level::Cell(r, c)->Get<eng::SpriteRenderer>();
            ASSERT_NE(sr->material, nullptr) << r << "," << c;
            EXPECT_EQ(sr->material->clipTo, &L.g->gameObject());
            EXPECT_TRUE(Inside(*sr->material, Level::Cell(r, c)->position().xy(), 0.5f)) << r << "," << c;
        }
    // A refilled top-row tile starts three units above its cell, outside the
    // window, so it is not drawn over the progress bar on its way in.
    L.e.scene().Destroy(*Level::Cell(0, 4));
    game::GridGen::grid[0][4] = nullptr;
    L.Step();
    L.g->startnomatches = true;
    L.g->StartRoutine(L.g->Compressor());
    ASSERT_TRUE(L.Until([&] { return Level::Cell(0, 4) != nullptr; }, 2));
    auto* fresh = Level::Cell(0, 4);
    auto* sr = fresh->Get<eng::SpriteRenderer>();
    ASSERT_NE(sr->material, nullptr);
    EXPECT_EQ(sr->material->clipTo, &L.g->gameObject());
    EXPECT_FALSE(Inside(*sr->material, fresh->position().xy(), 0.5f));
    EXPECT_TRUE(sr->visible);
    ASSERT_TRUE(L.Until([&] { return L.g->isfilled == 1; }, 2));
    EXPECT_TRUE(Inside(*sr->material, fresh->position().xy(), 0.5f));
    // The reel strips keep their own window.
    EXPECT_NE(sr->material, L.spinner->masker);
}

// A level that ends, failed or won.
struct Ended : Level {
    Ended(bool success) : Level(41) {
        if (!Open()) return;
        tracker->won = static_cast<int>(success ? tracker->targetscore : tracker->targetscore - 1);
        tracker->credtracker = 0;
        veil = e.scene().Find("LevelEndVeil");
        selector = e.scene().Find("selector(Clone)");
    }
    void End() { g->StartRoutine(g->EndGame()); }
    eng::GameObject* veil = nullptr;
    eng::GameObject* selector = nullptr;
};

TEST(LevelLook, TheTableIsClearedWhenTheLevelEnds) {
    for (bool success : {false, true}) {
        SCOPED_TRACE(success ? "success" : "failure");
        Ended L(success);
        ASSERT_NE(L.veil, nullptr);
        ASSERT_NE(L.selector, nullptr);  // the opening chose a first strip
        auto* veil = L.veil->Get<eng::SpriteRenderer>();
        EXPECT_FALSE(veil->visible);
        EXPECT_TRUE(L.g->thebuttonimage->visible);
        EXPECT_TRUE(L.selector->Get<eng::SpriteRenderer>()->visible);

        L.End();
        // From the moment the board locks: no spin button, no selection frame.
        EXPECT_FALSE(L.g->thebuttonimage->visible);
        EXPECT_FALSE(L.selector->Get<eng::SpriteRenderer>()->visible);
        EXPECT_TRUE(veil->visible);
        L.Seconds(0.6);
        EXPECT_NEAR(veil->color.a, game::level::kEndVeilAlpha, 1e-4f);

        // The veil covers the board and sits behind what the end shows.
        float z = L.veil->position().z;
        EXPECT_LT(z, Level::Cell(0, 0)->position().z);
        EXPECT_LT(z, L.g->wintextplacer->position().z);
        for (auto* front :
             {L.g->levelfailedbanner, L.g->levelcompletebanner, L.g->successscreen, L.e.scene().Find("MapButton")}) {
            ASSERT_NE(front, nullptr);
            EXPECT_GT(z, front->position().z) << front->name;
        }
        L.Seconds(6);
        EXPECT_TRUE(veil->visible);
        EXPECT_FALSE(L.g->thebuttonimage->visible);
    }
}

TEST(LevelLook, StampedMedalsFillTheirSlots) {
    Ended L(true);
    L.tracker->won = static_cast<int>(L.tracker->thirdscore);
    L.End();
    L.Seconds(6);
    // The success screen's slots: 2.08 across at (-2.3, -0.35), (0, -0.35), (2.3, -0.35).
    eng::GameObject* medals[] = {L.g->bronze, L.g->silver, L.g->gold};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* sr = medals[i]->Get<eng::SpriteRenderer>();
        ASSERT_TRUE(sr->visible);
        float across = sr->WorldSize().x * medals[i]->lossyScale().x;
        EXPECT_LE(across, 2.08f);
        EXPECT_GE(across, 1.95f);
        eng::Vec3 at = medals[i]->position() - L.g->successscreen->position();
        EXPECT_NEAR(at.x, (i - 1) * 2.3f, 1e-4f);
        EXPECT_NEAR(at.y, -0.35f, 1e-4f);
    }
}

TEST(LevelLook, HudValuesShowFromTheFirstFrameAtOneSize) {
    Level L(3);
    // Before any frame has run.
    auto* t = L.tracker;
    EXPECT_EQ(t->dascore->text, "0");
    EXPECT_EQ(t->credits->text, std::to_string(t->startingcredits));
    EXPECT_EQ(t->bet->text, std::to_string(t->startingbet));
    EXPECT_EQ(t->targettext->text, "Target: 1000");
    auto shown = [](eng::TextLabel* l) { return l->fontSize * l->gameObject().localScale.y; };
    const float value = shown(t->dascore);
    EXPECT_FLOAT_EQ(shown(t->credits), value);
    EXPECT_NEAR(shown(t->bet), value, value * 0.1f);  // the same before and after the tracker's first frame
    L.Step();
    EXPECT_NEAR(shown(t->bet), value, value * 0.1f);

    // In free-spin mode the tracker writes "Free Spins N" into the bet label
    // at 0.3; the panel shows the count instead, as large as the credits,
    // under the caption FREE SPINS, and the bet again once they are used.
    auto* caption = L.e.scene().Find("BETCaption")->Get<eng::TextLabel>();
    auto* count = L.e.scene().Find("FreeSpinsText")->Get<eng::TextLabel>();
    EXPECT_FALSE(count->visible);
    L.spinner->freespin = true;
    L.g->dicegame->Get<game::FreeSpinBonus>()->boardmarkeron = 4;
    L.Step();
    EXPECT_EQ(t->bet->text, "Free Spins 4");
    EXPECT_FLOAT_EQ(t->bet->gameObject().localScale.y, 0.3f);
    EXPECT_FALSE(t->bet->visible);
    EXPECT_TRUE(count->visible);
    EXPECT_EQ(count->text, "4");
    EXPECT_FLOAT_EQ(shown(count), shown(t->credits));
    EXPECT_EQ(caption->text, "FREE SPINS");
    EXPECT_NE(caption->outline.a, 0);  // gold captions read over the board's gold rim as it slides in
    L.spinner->freespin = false;
    L.Step();
    EXPECT_TRUE(t->bet->visible);
    EXPECT_FALSE(count->visible);
    EXPECT_EQ(caption->text, "BET");
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

TEST(LevelLook, ProgressMarksLightUpAsTheirScoresAreReached) {
    Level L(3);
    L.Step();
    const char* names[] = {"TargetMark", "SecondMark", "ThirdMark"};
    auto lit = [&](int i) {
        return L.e.scene().Find(names[i])->Get<eng::SpriteRenderer>()->color == eng::Color::White();
    };
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(lit(i)) << names[i];
    // Just below, then at each threshold (the band steps may add more than the amount).
    const float scores[] = {L.tracker->targetscore, L.tracker->secondscore, L.tracker->thirdscore};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        L.tracker->won = static_cast<int>(scores[i]) - 1;
        L.Step();
        EXPECT_FALSE(lit(i));
        L.tracker->won = static_cast<int>(scores[i]);
        L.Step();
        EXPECT_TRUE(lit(i));
        for (int later = i + 1; later < 3; ++later) EXPECT_FALSE(lit(later)) << names[later];
        // The pop ends at the mark's own size.
        L.Seconds(0.5);
        EXPECT_FLOAT_EQ(L.e.scene().Find(names[i])->localScale.x, 1);
    }
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

TEST(LevelLook, PraiseFadesOutInsteadOfVanishingAtItsLargest) {
    Level L(34);
    ASSERT_TRUE(L.Open());
    for (auto* tmpl : {L.g->fantastictext, L.g->amazingtext, L.g->excellenttext, L.g->marveloustext}) {
        SCOPED_TRACE(tmpl->name);
        auto& praise = L.e.scene().Instantiate(*tmpl, L.g->wintextplacer->position());
        auto alive = praise.weak();
        ASSERT_EQ(praise.children().size(), 1u);
        auto* art = praise.children()[0]->Get<eng::SpriteRenderer>();
        L.Step();
        EXPECT_FLOAT_EQ(art->color.a, 1);
        // Readable from the start: over half its picture's size at once.
        EXPECT_GT(praise.children()[0]->lossyScale().x, 0.5f);
        float last = 1;
        bool faded = true;
        while (!alive.expired() && L.e.time() < 30) {
            faded = faded && art->color.a <= last + 1e-6f;
            last = art->color.a;
            L.Step();
        }
        EXPECT_TRUE(faded);     // it never brightens again
        EXPECT_LT(last, 0.2f);  // nearly gone in its last frame
    }
}

}  // namespace
}  // namespace level_test
