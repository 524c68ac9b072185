// Help in the real level: the first-visit guide's steps and their record,
// the idle hint, the chosen strip's lights and the cue of a turn that paid
// nothing.
#include <set>

#include "level/level_fixture.h"
#include "scenes/level/controls_values.h"
#include "scenes/level/level_help.h"

namespace level_test {
namespace {

// A level with direct pointers to the three help components. They belong to the scene that was
// loaded when Look ran, so a test that loads the scene again must call Look before using them.
struct Helped : Level {
    explicit Helped(uint64_t seed, bool autoplay = false) : Level(seed, autoplay) { Look(); }
    void Look() {
        guide = e.scene().FindComponent<game::LevelGuide>();
        hint = e.scene().FindComponent<game::IdleHint>();
        feedback = e.scene().FindComponent<game::TurnFeedback>();
    }
    // A missing object counts as not shown, so a false answer does not prove that the object
    // exists.
    bool Shown(const char* name) {
        auto* o = e.scene().Find(name);
        return o && o->activeInHierarchy();
    }
    game::LevelGuide* guide = nullptr;
    game::IdleHint* hint = nullptr;
    game::TurnFeedback* feedback = nullptr;
};

TEST(Guide, ShowsTheTileStepThenTheSpinStepAndRecordsThem) {
    Helped L(31);
    ASSERT_NE(L.guide, nullptr);
    ASSERT_TRUE(L.Open());
    L.Step();
    EXPECT_EQ(L.guide->step(), "tile");
    EXPECT_TRUE(L.Shown("GuideHand"));
    EXPECT_TRUE(L.Shown("GuideLine"));
    // The hand's finger points at the hinted strip's middle tile.
    auto [r, c] = game::HintStrip();
    // The row and column index the board below, so a negative row has to end the test here.
    ASSERT_GE(r, 0);
    eng::Vec2 at, size;
    ASSERT_TRUE(L.e.UiRectOf(*L.e.scene().Find("GuideHand"), at, size));
    eng::Vec2 tile = L.e.WorldToScreen(L.Cell(r, c)->position());
    const float s = L.e.uiScale();
    // The hand bobs, so its exact place depends on the frame. The fingertip is the hand's centre
    // plus kHandTip in screen pixels, and it may miss the tile by the bob's height plus one pixel.
    EXPECT_NEAR(at.x + game::guide::kHandTip.x * s, tile.x, game::guide::kHandBob * s + 1);
    EXPECT_NEAR(at.y + game::guide::kHandTip.y * s, tile.y, game::guide::kHandBob * s + 1);

    // Pressing SPIN first does not count as the tile step.
    EXPECT_EQ(L.e.store().GetString(game::guide::kTileKey), "");
    // Showing the step records nothing: the key is still empty after the frames above, and only
    // the tap on a tile sets it.
    L.e.TapWorld(L.Cell(2, 2)->position());
    L.Step(3);
    EXPECT_EQ(L.e.store().GetString(game::guide::kTileKey), "True");
    EXPECT_EQ(L.guide->step(), "spin");
    EXPECT_TRUE(L.Shown("GuideHand"));
    L.PressSpin();
    L.Step();
    EXPECT_EQ(L.e.store().GetString(game::guide::kSpinKey), "True");
    EXPECT_EQ(L.guide->step(), "");
    EXPECT_FALSE(L.Shown("GuideHand"));
}

TEST(Guide, EachBonusGameExplainsItselfInOneLineTheFirstTimeItOpens) {
    Helped L(39);
    ASSERT_TRUE(L.Open());
    struct Case {
        const char* kind;
        const char* line;
    };
    for (const Case& tc : {Case{"dice", game::guide::kDiceLine}, Case{"spin", game::guide::kWheelLine},
                           Case{"treasure", game::guide::kHuntLine}}) {
        SCOPED_TRACE(tc.kind);
        const std::string key = std::string(game::guide::kBonusKeyPrefix) + tc.kind;
        // The bonus is switched on through the grid's own fields, without playing up to one. The
        // guide picks the change up in the next Step.
        L.g->bonustype = tc.kind;
        L.g->bonusplay = true;
        L.Step();
        EXPECT_EQ(L.guide->step(), "bonus");
        EXPECT_EQ(L.e.scene().Find("GuideText")->Get<eng::TextLabel>()->text, tc.line);
        EXPECT_FALSE(L.Shown("GuideHand"));
        EXPECT_EQ(L.e.store().GetString(key), "");
        // The line counts as seen when the game closes, not when it opens: the key is empty while
        // bonusplay is on and "True" one step after it goes off.
        L.g->bonusplay = false;
        L.Step();
        EXPECT_EQ(L.e.store().GetString(key), "True");
        // The next game of that kind opens without it.
        L.g->bonusplay = true;
        L.Step();
        // Only "bonus" is ruled out, because the tile and spin steps are not recorded in this test
        // and one of them may show instead.
        EXPECT_NE(L.guide->step(), "bonus");
        L.g->bonusplay = false;
        L.Step();
    }
}

TEST(Guide, StaysAwayOnceItsStepsAreDoneAndForTheBuiltInPlayer) {
    {
        Helped L(32);
        for (const char* key : {game::guide::kTileKey, game::guide::kSpinKey}) L.e.store().SetString(key, "True");
        for (const char* kind : {"spin", "treasure", "dice"})
            L.e.store().SetString(std::string(game::guide::kBonusKeyPrefix) + kind, "True");
        // The record was filled after the scene had started, so the scene is loaded again to let
        // the guide begin with every step already done.
        L.e.LoadSceneNow("casino_level_1");
        L.Find();
        L.Look();
        ASSERT_TRUE(L.Open());
        L.Seconds(2);
        EXPECT_EQ(L.guide->step(), "");
        EXPECT_FALSE(L.Shown("GuideHand"));
        EXPECT_FALSE(L.Shown("GuideLine"));
    }
    {
        Helped L(33, true);
        ASSERT_TRUE(L.Open());
        L.Seconds(3);
        EXPECT_EQ(L.guide->step(), "");
        EXPECT_FALSE(L.Shown("GuideHand"));
        EXPECT_TRUE(L.e.store().Dump().empty());  // nothing of the guide's in the record
    }
}

TEST(IdleHint, PulsesAPromisingStripAfterEightSecondsWithoutInput) {
    Helped L(34);
    ASSERT_TRUE(L.Open());
    const double from = L.e.time();
    // The limit of 12 seconds only ends a failed wait. The next check holds the real delay to
    // within 0.1 s of kIdleSeconds, counted from the opened board.
    ASSERT_TRUE(L.Until([&] { return L.hint->shown(); }, 12));
    EXPECT_NEAR(L.e.time() - from, game::guide::kIdleSeconds, 0.1);
    auto* frame = L.e.scene().Find("HintFrame");
    ASSERT_TRUE(frame->activeInHierarchy());
    auto [r, c] = game::HintStrip();
    EXPECT_EQ(frame->position().xy(), L.Cell(r, c)->position().xy());
    // It pulses.
    float a0 = frame->Get<eng::SpriteRenderer>()->color.a;
    L.Seconds(game::guide::kHintPulseSeconds);
    // The difference is taken without its sign, since the pulse may be rising or falling when the
    // first alpha is read.
    EXPECT_GT(std::abs(frame->Get<eng::SpriteRenderer>()->color.a - a0), 0.3f);
    // A touch takes it away, and the wait starts again.
    L.e.TapWorld(L.Cell(0, 0)->position());
    L.Step(2);
    EXPECT_FALSE(L.hint->shown());
    // More than kIdleSeconds have passed since the board opened, so a wait that had not restarted
    // at the tap would show the hint by now.
    L.Seconds(game::guide::kIdleSeconds - 1);
    EXPECT_FALSE(L.hint->shown());
}

TEST(ChosenStrip, ItsLightsRunWhileTheFrameShows) {
    Helped L(35);
    ASSERT_TRUE(L.Open());
    L.Step();
    auto* frame = L.e.scene().Find("selector(Clone)");
    ASSERT_NE(frame, nullptr);
    auto* lights = frame->Child("selector_lights");
    ASSERT_NE(lights, nullptr);
    auto* sr = lights->Get<eng::SpriteRenderer>();
    EXPECT_TRUE(sr->visible);
    // Over a few frames both sets of bulbs light, and the glow changes.
    std::set<const eng::Sprite*> lit;
    float alpha = frame->Get<eng::SpriteRenderer>()->color.a;
    for (int i = 0; i < 30; ++i) {
        // The set keeps distinct sprites, so its size after 30 samples is the number of different
        // bulb pictures, however often each one came up.
        lit.insert(sr->sprite);
        L.Step();
    }
    EXPECT_EQ(lit.size(), 2u);
    EXPECT_NE(frame->Get<eng::SpriteRenderer>()->color.a, alpha);
    // Hidden with the frame.
    frame->Get<eng::SpriteRenderer>()->visible = false;
    // The lights follow the frame's visibility on an update, so one step must pass before the
    // check.
    L.Step();
    EXPECT_FALSE(sr->visible);
}

TEST(NoWin, ATurnThatPaysNothingDimsTheStripAndSoundsOnce) {
    // Whole levels of the built-in player: every turn that found no run gets
    // the cue once, a turn with a run never does.
    int quiet = 0, paying = 0;
    for (uint64_t seed : {36u, 37u}) {
        Helped L(seed, true);
        ASSERT_TRUE(L.Open());
        size_t seen = 0;
        bool inTurn = false, matched = false;
        int cuesAtStart = 0;
        // At most 60 * 200 = 12000 steps, so a level that logs neither ending cannot hang the
        // test.
        for (int frame = 0; frame < 60 * 200 && !L.Logged("Level Failed") && !L.Logged("Level Completed"); ++frame) {
            // A turn opens on the first frame that sees the button clicked. While it is open,
            // inTurn keeps a button that stays set from resetting matched and the cue count it
            // started with.
            if (L.spinner->buttonclicked && !inTurn) inTurn = true, matched = false, cuesAtStart = L.feedback->cues();
            L.Step();
            const auto& lines = L.e.log().lines();
            bool ended = false;
            // The index seen outlives the frame, so each log line is read once even when a step
            // writes several. A match found on any frame of the turn stays in matched until the
            // next turn opens.
            for (; seen < lines.size(); ++seen) {
                matched = matched || lines[seen] == "Matches found";
                ended = ended || lines[seen] == "No matches found return control";
            }
            // The closing log line alone does not end the turn: while pressedmatchcount is not
            // zero the turn stays open, and a later closing line is needed.
            if (!ended || !inTurn || L.spinner->pressedmatchcount) continue;
            inTurn = false;
            L.Step();  // the cue starts on the frame after the turn's end
            SCOPED_TRACE("seed " + std::to_string(seed) + " frame " + std::to_string(frame));
            // With 3 cues at the start, a turn without a run must leave 4 and a turn with one must
            // leave 3. A cue that sounded twice would give 5 and fail.
            EXPECT_EQ(L.feedback->cues(), cuesAtStart + (matched ? 0 : 1));
            if (matched) {
                ++paying;
                continue;
            }
            ++quiet;
            auto* shade = L.e.scene().Find("NoWinShade");
            EXPECT_TRUE(shade->activeInHierarchy());
            EXPECT_EQ(shade->position().xy(), L.spinner->gameObject().position().xy());
            auto* src = L.feedback->gameObject().Get<eng::AudioSource>();
            ASSERT_FALSE(src->history.empty());
            // The newest sound played must be the cue's own clip, so a raised counter with another
            // sound does not pass.
            EXPECT_EQ(src->history.back(), L.feedback->nowin);
        }
    }
    // Both kinds of turn must have come up over the two seeds, or the checks in the loop would
    // have passed without testing one of them.
    EXPECT_GT(quiet, 0);
    EXPECT_GT(paying, 0);
}

}  // namespace
}  // namespace level_test
