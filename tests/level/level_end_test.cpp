// The level end: failure or the success screen with its medal tier, and the
// progress record it writes.
#include "level/level_fixture.h"
#include "progression/progress_record.h"

#include <optional>

namespace level_test {
namespace {

// Tests the end of a level at three depths. The first test starts the end routine on the real
// scene with a chosen score and no credits, then compares screen, sounds, log and store with a
// table row. The second calls the two record functions on a memory store without a scene and
// compares the whole store. The third lets autoplay reach an end by itself and checks that a
// success is saved and a failure leaves the store empty.
struct EndCase {
    const char* name;
    float score;  // as a threshold of the scene, or 0 for one below the target
    bool success;
    int stamps;
    const char* medal;
};

TEST(LevelEnd, FailureAndTheThreeTiers) {
    // Thresholds come from a loaded scene, so the table follows the level's own values; no frame
    // has to run before they can be read.
    Level probe(41);
    const float T = probe.tracker->targetscore, S = probe.tracker->secondscore, G = probe.tracker->thirdscore;
    const EndCase cases[] = {
        {"one below the target", T - 1, false, 0, nullptr}, {"the target", T, true, 1, "Bronze"},
        {"just below silver", S - 1, true, 1, "Bronze"},    {"the second threshold", S, true, 2, "Silver"},
        {"the third threshold", G, true, 3, "Gold"},        {"far above", G * 3, true, 3, "Gold"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Level L(41);
        ASSERT_TRUE(L.Open());
        // Seeded with the opposite of what a success writes: a success must turn it to "True",
        // while a failure must leave it as the only key.
        L.e.store().SetString("From_Level", "False");
        // Score and credits have to be in place before the routine starts, since the outcome is
        // decided from them.
        L.tracker->won = static_cast<int>(tc.score);
        L.tracker->credtracker = 0;
        L.g->StartRoutine(L.g->EndGame());
        // No frame is stepped after StartRoutine, so this holds only if the routine runs up to its
        // first wait inside that call.
        EXPECT_FALSE(L.spinner->canselect);  // locked before the first wait
        EXPECT_FALSE(L.g->thebutton->interactable);
        L.Seconds(6);
        EXPECT_EQ(L.Logged("Level Completed"), tc.success);
        EXPECT_EQ(L.Logged("Level Failed"), !tc.success);
        // One stamp sound per medal earned: a silver end plays two, a failed level none.
        EXPECT_EQ(L.g->successaudio->history.size(), static_cast<size_t>(tc.stamps));
        EXPECT_FALSE(L.g->levelfailedbanner->activeSelf());
        EXPECT_FALSE(L.g->levelcompletebanner->activeSelf());
        EXPECT_EQ(L.g->successscreen->activeSelf(), tc.success);
        eng::GameObject* medals[] = {L.g->bronze, L.g->silver, L.g->gold};
        for (int m = 0; m < 3; ++m) {
            // Medals add up from bronze. With 2 stamps, bronze and silver are visible at 0.68,
            // while gold stays hidden at its resting scale of 1.25.
            bool shown = m < tc.stamps;
            EXPECT_EQ(medals[m]->Get<eng::SpriteRenderer>()->visible, shown) << m;
            EXPECT_FLOAT_EQ(medals[m]->localScale.x, shown ? 0.68f : 1.25f) << m;
        }
        if (tc.success) {
            EXPECT_EQ(L.g->successscreen->position(), (eng::Vec3{0, 0, -7}));
            EXPECT_EQ(L.g->successscreen->GetInChildren<eng::TextMesh>(true)->text,
                      std::to_string(static_cast<int>(tc.score)));
            // Only the highest tier is stored, although the lower medals are stamped too. The
            // medal is null in the failure row, so this comparison must stay inside the success
            // branch.
            EXPECT_EQ(L.e.store().GetString("Coins_Level_1"), tc.medal);
            EXPECT_EQ(L.e.store().GetString("From_Level"), "True");
            EXPECT_EQ(L.e.store().GetInt("Score_Level_1"), static_cast<int>(tc.score));
            EXPECT_TRUE(L.g->successmusic->isPlaying());
            EXPECT_FALSE(L.g->gameObject().Get<eng::AudioSource>()->isPlaying());
        } else {
            auto keys = L.e.store().Dump();
            ASSERT_EQ(keys.size(), 1u);  // only the value set above
            EXPECT_EQ(L.e.store().GetString("From_Level"), "False");
        }
    }
}

// The progress record's writes, one table row per situation.
struct RecordCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> before;  // string keys stored first
    std::vector<std::pair<std::string, int>> beforeInt;
    int level, won;
    std::optional<game::Medal> medal;                        // none: a failed level writes nothing
    // Dump gives integers as text, so a stored 1200 is expected as "1200". The comparison is
    // exact, so a new row must list its keys in sorted order.
    std::vector<std::pair<std::string, std::string>> after;  // the whole store, sorted
};

TEST(ProgressRecord, WritesAtASuccess) {
    using game::Medal;
    // Together the rows fix these rules: score and medal never go down, and progress advances only
    // when the newest unlocked level is completed, a missing unlocked_level counting as level 1.
    // Completing level 3 with 3 unlocked gives unlocked_level 4 and Levels_Complete 3; replaying
    // level 1 with 2 unlocked changes neither and leaves the animation flag as it was.
    const RecordCase cases[] = {
        {"first success, bronze",
         {},
         {},
         1,
         1200,
         Medal::Bronze,
         {{"Coins_Level_1", "Bronze"},
          {"From_Level", "True"},
          {"Level_1_Complete", "True"},
          {"Levels_Complete", "1"},
          {"Score_Level_1", "1200"},
          {"unlocked_level", "2"},
          {"unlocked_level_anim_2", "True"}}},
        {"better score in the gold tier after bronze",
         {{"Coins_Level_1", "Bronze"},
          {"From_Level", "False"},
          {"Level_1_Complete", "True"},
          {"unlocked_level_anim_2", "False"}},
         {{"Levels_Complete", 1}, {"Score_Level_1", 1200}, {"unlocked_level", 2}},
         1,
         4000,
         Medal::Gold,
         {{"Coins_Level_1", "Gold"},
          {"From_Level", "True"},
          {"Level_1_Complete", "True"},
          {"Levels_Complete", "1"},
          {"Score_Level_1", "4000"},
          {"unlocked_level", "2"},
          {"unlocked_level_anim_2", "False"}}},
        {"lower score keeps the best",
         {{"Coins_Level_1", "Silver"}},
         {{"Score_Level_1", 2500}, {"unlocked_level", 2}, {"Levels_Complete", 1}},
         1,
         1100,
         Medal::Bronze,
         {{"Coins_Level_1", "Silver"},
          {"From_Level", "True"},
          {"Level_1_Complete", "True"},
          {"Levels_Complete", "1"},
          {"Score_Level_1", "2500"},
          {"unlocked_level", "2"}}},
        {"equal score is written again",
         {},
         {{"Score_Level_1", 1500}, {"unlocked_level", 2}, {"Levels_Complete", 1}},
         1,
         1500,
         Medal::Bronze,
         {{"Coins_Level_1", "Bronze"},
          {"From_Level", "True"},
          {"Level_1_Complete", "True"},
          {"Levels_Complete", "1"},
          {"Score_Level_1", "1500"},
          {"unlocked_level", "2"}}},
        {"gold kept over bronze",
         {{"Coins_Level_1", "Gold"}},
         {{"Score_Level_1", 5000}, {"unlocked_level", 2}, {"Levels_Complete", 1}},
         1,
         1000,
         Medal::Bronze,
         {{"Coins_Level_1", "Gold"},
          {"From_Level", "True"},
          {"Level_1_Complete", "True"},
          {"Levels_Complete", "1"},
          {"Score_Level_1", "5000"},
          {"unlocked_level", "2"}}},
        {"level 3 when 3 is unlocked",
         {},
         {{"unlocked_level", 3}, {"Levels_Complete", 2}},
         3,
         2000,
         Medal::Silver,
         {{"Coins_Level_3", "Silver"},
          {"From_Level", "True"},
          {"Level_3_Complete", "True"},
          {"Levels_Complete", "3"},
          {"Score_Level_3", "2000"},
          {"unlocked_level", "4"},
          {"unlocked_level_anim_4", "True"}}},
        {"a failure writes nothing",
         {{"From_Level", "False"}},
         {{"unlocked_level", 2}},
         1,
         10,
         std::nullopt,
         {{"From_Level", "False"}, {"unlocked_level", "2"}}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto store = eng::MakeMemoryStore();
        for (auto& [k, v] : tc.before) store->SetString(k, v);
        for (auto& [k, v] : tc.beforeInt) store->SetInt(k, v);
        if (tc.medal) {
            game::RecordLevelSuccess(*store, tc.level, tc.won);
            // The medal is passed in, not worked out from the score, so a row's score need not
            // match the scene's thresholds.
            game::RecordMedal(*store, tc.level, *tc.medal);
        }
        // Comparing the whole store also catches keys that should not appear, such as an unlock
        // animation flag after a replay.
        EXPECT_EQ(store->Dump(), tc.after);
    }
}

TEST(Autoplay, PlaysALevelToItsEndAndSavesASuccess) {
    int successes = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Level L(seed, true);
        // The limit is 900 simulated seconds, or 54000 frames; the wait stops at whichever result
        // is logged first.
        ASSERT_TRUE(L.Until([&] { return L.Logged("Level Completed") || L.Logged("Level Failed"); }, 900));
        EXPECT_LE(L.tracker->credtracker, 0);
        EXPECT_FALSE(L.spinner->freespin);
        L.e.onFrame.clear();  // the player stops here: the success screen's next button is not this test's
        // The result is logged before the end sequence has finished, so these seconds let the
        // remaining writes happen before the store is read.
        L.Seconds(5);
        if (L.Logged("Level Completed")) {
            ++successes;
            auto& st = L.e.store();
            EXPECT_EQ(st.GetString("From_Level"), "True");
            EXPECT_EQ(st.GetInt("unlocked_level"), 2);
            EXPECT_EQ(st.GetString("unlocked_level_anim_2"), "True");
            EXPECT_EQ(st.GetInt("Levels_Complete"), 1);
            // The store began empty, so there is no earlier best score to keep and the final score
            // must be the stored one.
            EXPECT_EQ(st.GetInt("Score_Level_1"), L.tracker->won);
            // The tier depends on how the seed played out, so only its presence is checked.
            EXPECT_FALSE(st.GetString("Coins_Level_1").empty());
        } else {
            EXPECT_TRUE(L.e.store().Dump().empty());
        }
    }
    // The count is printed, not asserted: either outcome is accepted for a seed as long as the
    // store agrees with it.
    std::printf("autoplay: %d of 6 levels passed\n", successes);
}

}  // namespace
}  // namespace level_test
