// Level files: what is read, what is refused (with one message naming the
// file, the key and the reason), and what the game does without a refused
// level.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "board/grid_gen.h"
#include "progression/level_data.h"
#include "scenes/game.h"

namespace {

using game::LevelData;
using game::ParseLevel;

// One row of input for ParseLevel. A null error stands for acceptance in each row but the one
// labelled "not TOML at all", which the test body picks out by its label.
struct ParseCase {
    const char* label;
    const char* text;
    const char* error;  // nullptr: accepted; else the message after "level_03.toml: "
};

// Each refusal row expects a single message even where two keys are bad: "board of 2 x 2" breaks
// both sizes, yet just sizex is named. The accepted full level keeps the credits rule, as 300 is
// 10 bets of 30, while 110 leaves 10 over after 4 bets of 25. The row for a zero sum has to name
// all four symbols, because a key left out keeps its base value.
const ParseCase kCases[] = {
    {"empty file takes level 1's values", "", nullptr},
    {"a full level",
     "targetscore = 2500\nsecondscore = 4000.5\nthirdscore = 7000\nstartingcredits = 300\n"
     "startingbet = 30\nsizex = 7\nsizey = 9\nchests = [50, 60, 70, 80, 90]\n"
     "[symbols]\nseven = 3\n[marks]\ndice = 0\n",
     nullptr},
    {"unknown key", "targetscor = 2000\n", "targetscor: unknown key"},
    {"unknown weight", "[marks]\nwild = 2\n", "marks.wild: unknown key"},
    {"wrong type", "startingbet = \"25\"\n", "startingbet: must be a whole number, not \"25\""},
    {"a fraction for a whole number", "sizex = 8.5\n", "sizex: must be a whole number, not 8.5"},
    {"board of 2 x 2", "sizex = 2\nsizey = 2\n", "sizex: must be from 7 to 9, not 2"},
    {"board too tall", "sizey = 10\n", "sizey: must be from 7 to 9, not 10"},
    {"negative bet", "startingbet = -5\n", "startingbet: must be from 1 to 1000000, not -5"},
    {"credits not a multiple of the bet", "startingcredits = 110\nstartingbet = 25\n",
     "startingcredits: 110 is not a multiple of the bet 25"},
    {"symbol weights summing to 0", "[symbols]\nseven = 0\nbar = 0\nbell = 0\ngem = 0\n",
     "symbols: the weights sum to 0: no tile could come"},
    {"negative weight", "[marks]\nspin = -1\n", "marks.spin: must be from 0 to 1000, not -1"},
    {"medal scores out of order", "targetscore = 3000\nsecondscore = 2000\nthirdscore = 5000\n",
     "secondscore: must be above the targetscore"},
    {"too few wheel segments", "wheel = [2, 3, 5]\n", "wheel: must hold 8 values, not 3"},
    {"a chest worth nothing", "chests = [100, 0, 300, 400, 500]\n", "chests[1]: must be from 1 to 1000000, not 0"},
    {"weights not a table", "symbols = 3\n", "symbols: must be a table of weights, not 3"},
    {"not TOML at all", "targetscore = = 3\n", nullptr},  // checked separately: the parser's own words
};

class LevelFile : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LevelFile, IsReadOrRefusedWithOneMessage) {
    const ParseCase& c = GetParam();
    std::string error;
    auto d = ParseLevel(c.text, "levels/level_03.toml", LevelData{}, error);
    // The match is on the label's exact text. If the row were renamed on its own, it would fall
    // through to the null branch below and be expected to load.
    if (std::string(c.label) == "not TOML at all") {
        EXPECT_FALSE(d);
        // Searching backwards from position 0 makes rfind a prefix test, so what follows the
        // prefix is left open. The 1 is the line of the text at which parsing stopped.
        EXPECT_EQ(error.rfind("levels/level_03.toml:1: not TOML: ", 0), 0u) << error;
        return;
    }
    if (!c.error) {
        EXPECT_TRUE(d) << error;
        EXPECT_EQ(error, "");
    } else {
        EXPECT_FALSE(d);
        EXPECT_EQ(error, std::string("levels/level_03.toml: ") + c.error);
    }
}

// GoogleTest takes only letters, digits and underscores in these names and wants them unique, so
// "board of 2 x 2" becomes "board_of_2_x_2". Two labels that differ only in punctuation would
// clash.
INSTANTIATE_TEST_SUITE_P(Cases, LevelFile, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.label;
    for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(LevelFile, MissingKeysTakeTheBaseValuesAndGivenOnesReplaceThem) {
    LevelData base;
    base.targetscore = 1234;
    base.sizex = 9;
    std::string error;
    // The credits are 10 bets of 30, so the pair passes the multiple rule whatever the base holds.
    auto d = ParseLevel("startingcredits = 300\nstartingbet = 30\n[marks]\ndice = 0\n", "f.toml", base, error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->targetscore, 1234);
    EXPECT_EQ(d->sizex, 9);
    EXPECT_EQ(d->startingcredits, 300);
    EXPECT_EQ(d->startingbet, 30);
    // Kinds 2, 5, 8 and 11 carry the dice mark: weight 0 now.
    auto w = d->KindWeights();
    // For example k = 5 leaves 2 when divided by 3 and must weigh 0, while k = 6 leaves 0 and
    // keeps weight 1.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(w[static_cast<size_t>(k)], k % 3 == 2 ? 0 : 1) << k;
}

TEST(LevelFile, EqualWeightsDrawAsOneUniformDrawOverTheKinds) {
    // A board with no weights set draws its kinds as before the weights came.
    eng::Random a(7), b(7);
    // Both generators start from seed 7, so this also pins how many random numbers DrawKind uses:
    // one draw too many in a call would shift a against b and break the comparisons after it.
    std::array<int, 12> equal;
    equal.fill(1);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(game::DrawKind(a, equal), b.RangeInt(0, 12));
    // The empty braces set all twelve weights to 0 before two are raised. Only membership is
    // checked, not that 10 comes twice as often as 9.
    std::array<int, 12> onlyGems{};
    onlyGems[9] = 1, onlyGems[10] = 2;
    for (int i = 0; i < 200; ++i) {
        int k = game::DrawKind(a, onlyGems);
        EXPECT_TRUE(k == 9 || k == 10) << k;
    }
}

// A folder of levels in which level 3 is refused and level 5 missing: both
// are reported once, the others load, the map shows 3 and 5 locked.
TEST(LevelFolder, ARefusedLevelIsLeftOutAndItsMarkerStaysLocked) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("reelmatch_levels_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto write = [&](int n, const std::string& text) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%02d.toml", n);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadLevels reads it.
        std::ofstream(dir / name) << text;
    };
    write(1, "targetscore = 900\n");
    write(2, "");
    write(3, "startingbet = -5\n");
    write(4, "sizex = 7\n");
    // The count of 5 makes the loader look for level 5, which was not written, and that gives the
    // second refusal.
    game::LevelCatalog c = game::LoadLevels(dir.string(), 5);
    // This has to stop the test on a mismatch, since the next checks index both entries. They come
    // in level order.
    ASSERT_EQ(c.refusals.size(), 2u);
    EXPECT_NE(c.refusals[0].find("level_03.toml: startingbet: must be from 1 to 1000000, not -5"), std::string::npos)
        << c.refusals[0];
    EXPECT_NE(c.refusals[1].find("level_05.toml"), std::string::npos) << c.refusals[1];
    EXPECT_EQ(c.levels.size(), 3u);
    ASSERT_TRUE(c.Find(4));
    EXPECT_EQ(c.Find(4)->sizex, 7);
    EXPECT_EQ(c.Find(4)->targetscore, 900);  // level 1's value
    EXPECT_EQ(c.Find(4)->number, 4);
    EXPECT_FALSE(c.Find(3));

    // A copy: SetLevels below replaces what Levels() refers to.
    const game::LevelCatalog saved = game::Levels();  // NOLINT(performance-unnecessary-copy-initialization)
    // The catalog is set before Register, as the scenes checked below must follow from it.
    game::SetLevels(c);
    {
        // The engine lives in its own block so that it is gone before the saved catalog is put
        // back.
        eng::Engine e;
        game::Register(e);
        EXPECT_TRUE(e.HasScene("casino_level_4"));
        EXPECT_FALSE(e.HasScene("casino_level_3"));
        // Level 4 completed: the map opens 2 and 4; 3 and 5 stay locked.
        e.store().SetString("From_Level", "False");
        // A record of 5 would open levels 2 to 5, so only the catalog can keep 3 and 5 locked.
        e.store().SetInt("unlocked_level", 5);
        e.LoadSceneNow("LevelMap");
        for (int i = 0; i < 30; ++i) e.Step(1.f / 60);
        EXPECT_TRUE(e.scene().Find("levelmarker2"));
        EXPECT_TRUE(e.scene().Find("levelmarker4"));
        EXPECT_FALSE(e.scene().Find("levelmarker3"));
        EXPECT_FALSE(e.scene().Find("levelmarker5"));
        EXPECT_TRUE(e.scene().Find("lockedspot3"));
        EXPECT_TRUE(e.scene().Find("lockedspot5"));
    }
    // The catalog is shared by the whole process, and later tests would otherwise run with three
    // levels.
    game::SetLevels(saved);
    fs::remove_all(dir);
}

// The shipped level files all load.
TEST(LevelFolder, TheGamesTwelveLevelsLoad) {
    game::LevelCatalog c = game::LoadLevels(REELMATCH_SOURCE_DIR "/levels");
    // The streamed message is evaluated only on failure, when there is at least one refusal, so
    // front() is not called on an empty list.
    EXPECT_TRUE(c.refusals.empty()) << c.refusals.front();
    EXPECT_EQ(c.levels.size(), 12u);
    ASSERT_TRUE(c.Find(2));
    EXPECT_EQ(c.Find(2)->targetscore, 2000);
}

}  // namespace
