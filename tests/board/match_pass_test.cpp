// Match passes on the real level: the clearing sound by cascade depth, the
// praise by tiles cleared, coins by tile entries.
#include <algorithm>

#include "level/level_fixture.h"
#include "scoring/coin_drop_destroyer.h"

namespace level_test {
namespace {

// A level handed to the player, with a board of bar, bell and gem only, on
// which `runs` (rows of sevens, marks mixed so no bonus group forms) are painted.
struct PaintedLevel : Level {
    explicit PaintedLevel(uint64_t seed) : Level(seed) {
        EXPECT_TRUE(Open());
        PaintFiller();
    }
    void Row(int r, int c, const std::vector<std::string>& cells) {
        for (size_t k = 0; k < cells.size(); ++k) Paint(r, c + static_cast<int>(k), cells[k]);
    }
    void Col(int r, int c, const std::vector<std::string>& cells) {
        for (size_t k = 0; k < cells.size(); ++k) Paint(r + static_cast<int>(k), c, cells[k]);
    }
    void Pass() { g->StartRoutine(g->MatchCheck()); }
};

TEST(MatchPass, ClearingSoundByCascadeDepth) {
    // The pass after `before` earlier passes of the turn plays this clip.
    const struct { int before, clip; } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 5}};
    for (auto tc : cases) {
        SCOPED_TRACE("pass " + std::to_string(tc.before + 1));
        PaintedLevel L(21);
        L.Row(2, 2, {"Ss", "St", "Sd"});
        L.g->matchcascade = tc.before;
        size_t played = L.g->matchburst->history.size();
        L.Pass();
        ASSERT_TRUE(L.Until([&] { return L.g->ismatches == 1; }, 2));
        EXPECT_EQ(L.g->matchcascade, tc.before + 1);
        ASSERT_EQ(L.g->matchburst->history.size(), played + 1);
        const eng::AudioClip* clips[] = {L.g->matchburstclip1, L.g->matchburstclip2, L.g->matchburstclip3,
                                         L.g->matchburstclip4, L.g->matchburstclip5};
        EXPECT_EQ(L.g->matchburst->history.back(), clips[tc.clip - 1]);
    }
}

TEST(MatchPass, PraiseByTilesClearedOncePerTurn) {
    const struct {
        int cleared;
        const char* voice;
    } cases[] = {
        {8, nullptr},          {9, "voice_fantastic"},  {14, "voice_fantastic"}, {15, "voice_amazing"},
        {23, "voice_amazing"}, {24, "voice_excellent"}, {30, "voice_excellent"}, {31, "voice_marvelous"},
    };
    PaintedLevel L(22);
    const std::map<std::string, std::string> texts = {{"voice_fantastic", "fantastictext(Clone)"},
                                                      {"voice_amazing", "amazingtext(Clone)"},
                                                      {"voice_excellent", "excellenttext(Clone)"},
                                                      {"voice_marvelous", "marveloustext(Clone)"}};
    for (auto tc : cases) {
        SCOPED_TRACE(std::to_string(tc.cleared) + " tiles");
        L.Seconds(3);  // earlier praise texts have gone
        size_t voices = L.g->voiceover->history.size();
        L.g->destroyedcount = tc.cleared;
        L.g->playonevoice = false;
        L.Pass();  // no run: the end of the turn
        EXPECT_TRUE(L.g->thebutton->interactable);
        if (!tc.voice) {
            EXPECT_EQ(L.g->voiceover->history.size(), voices);
            continue;
        }
        ASSERT_EQ(L.g->voiceover->history.size(), voices + 1);
        EXPECT_EQ(L.g->voiceover->history.back()->name, tc.voice);
        auto* text = L.e.scene().Find(texts.at(tc.voice));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->position(), L.g->wintextplacer->position());
        // A second pass without runs in the same turn plays no second voice.
        L.Step();
        L.Pass();
        EXPECT_EQ(L.g->voiceover->history.size(), voices + 1);
    }
}

TEST(MatchPass, CrossingRunsCountFiveTilesAndDropSixCoins) {
    PaintedLevel L(23);
    L.Row(4, 2, {"Ss", "St", "Sd"});
    L.Col(3, 3, {"Sd"});
    L.Col(5, 3, {"St"});
    L.spinner->pressedmatchcount = true;  // the first pass after a spin
    L.g->matchcascade = 7;
    L.g->destroyedcount = 99;
    L.Pass();
    EXPECT_FALSE(L.spinner->pressedmatchcount);
    EXPECT_EQ(L.g->matchcascade, 1);
    EXPECT_EQ(L.g->destroyedcount, 5);
    EXPECT_FALSE(L.g->thebutton->interactable);
    // The runs grow for 0.3 s, then the coins drop and the tiles go.
    EXPECT_TRUE(L.e.scene().FindWithTag("Coin").empty());
    ASSERT_TRUE(L.Until([&] { return L.g->ismatches == 1; }, 2));
    std::vector<int> values;
    for (auto* c : L.e.scene().FindWithTag("Coin")) {
        values.push_back(c->Get<game::CoinDropDestroyer>()->myvalue);
        EXPECT_FLOAT_EQ(c->position().z, -1);
    }
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{20, 20, 20, 20, 40, 40}));
    // One score number and one burst per tile entry: six each.
    int pops = 0, bursts = 0;
    for (auto& o : L.e.scene().objects()) {
        pops += o->name == "scorepop(Clone)";
        bursts += o->name.rfind("burst_", 0) == 0 && o->name.find("(Clone)") != std::string::npos;
    }
    EXPECT_EQ(pops, 6);
    EXPECT_EQ(bursts, 6);
    EXPECT_TRUE(L.Logged("Matches found"));
}

TEST(MatchPass, ASpinWithoutRunsGivesTheButtonBackSilently) {
    PaintedLevel L(24);
    size_t sounds = L.g->matchburst->history.size(), voices = L.g->voiceover->history.size();
    L.spinner->pressedmatchcount = true;
    L.Pass();
    EXPECT_TRUE(L.g->thebutton->interactable);
    EXPECT_EQ(L.g->thebuttonimage->sprite, L.g->activespinimage);
    EXPECT_EQ(L.g->ismatches, 0);
    EXPECT_EQ(L.g->matchburst->history.size(), sounds);
    EXPECT_EQ(L.g->voiceover->history.size(), voices);
    EXPECT_TRUE(L.e.scene().FindWithTag("Coin").empty());
}

TEST(MatchPass, LevelEndWaitsForCoinsAndOnlyWithoutCreditsOrFreeSpins) {
    const struct {
        int credits;
        bool freespin;
        bool ends;
    } cases[] = {{0, false, true}, {1, false, false}, {0, true, false}, {-5, false, true}};
    for (auto tc : cases) {
        SCOPED_TRACE(std::to_string(tc.credits) + (tc.freespin ? " free spins" : ""));
        PaintedLevel L(25);
        L.tracker->credtracker = tc.credits;
        L.spinner->freespin = tc.freespin;
        auto& coin = L.e.scene().Instantiate(*L.g->coindrop, {1.5f, 2.5f, -1});
        coin.Get<game::CoinDropDestroyer>()->myvalue = 20;
        L.Pass();
        L.Step();
        EXPECT_FALSE(L.Logged("Level Completed") || L.Logged("Level Failed"));  // the coin is still falling
        // No spin on spent credits while the last coins fall.
        EXPECT_EQ(L.g->thebutton->interactable, !tc.ends);
        L.Seconds(7);
        EXPECT_EQ(L.Logged("Level Failed"), tc.ends);
        EXPECT_EQ(L.tracker->won, 20);
    }
}

}  // namespace
}  // namespace level_test
