// The progress record of a success against the ways a level end can be cut
// short: a tap on Next while the medals are stamped, a quit, a kill. The
// record is on a real progress file and is read back as the next run would.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <memory>
#include <random>

#include "level/level_end_writer_values.h"
#include "level/level_fixture.h"
#include "progression/progress_record.h"
#include "support/files_and_children.h"

namespace level_test {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::TempFolder;
using Entries = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> g_storeLog;
void StoreLog(const std::string& line) { g_storeLog.push_back(line); }

level_end_writer::Thresholds SceneThresholds() {
    Level probe(41);
    return {probe.tracker->targetscore, probe.tracker->secondscore, probe.tracker->thirdscore};
}

// The whole record of a first success of level 1, as the next run reads it.
Entries FirstSuccess(int won, const char* medal, bool mapShown) {
    return {{"Coins_Level_1", medal},
            {"From_Level", mapShown ? "False" : "True"},
            {"Level_1_Complete", "True"},
            {"Levels_Complete", "1"},
            {"Score_Level_1", std::to_string(won)},
            {"unlocked_level", "2"},
            {"unlocked_level_anim_2", mapShown ? "False" : "True"}};
}

enum class Cut { TapNext, Quit };

struct Moment {
    const char* name;
    double afterLanding;  // seconds after the success screen is in place; < 0: after the last stamp
};

TEST(LevelEndRecord, NextTapOrQuitAtAnyMomentOfTheShowLeavesTheWholeRecord) {
    const auto t = SceneThresholds();
    struct Tier {
        const char* medal;
        int won;
        size_t stamps;
    };
    const Tier tiers[] = {{"Bronze", static_cast<int>(t.target), 1},
                          {"Silver", static_cast<int>(t.second), 2},
                          {"Gold", static_cast<int>(t.third) + 5, 3}};
    const Moment moments[] = {{"as the screen lands", 0},
                              {"0.2 s after", 0.2},
                              {"0.5 s after", 0.5},
                              {"after the last stamp", -1}};
    TempFolder dir("level_end");
    int run = 0;
    for (const Tier& tier : tiers) {
        for (const Moment& m : moments) {
            for (Cut cut : {Cut::TapNext, Cut::Quit}) {
                SCOPED_TRACE(std::string(tier.medal) + ", " + (cut == Cut::TapNext ? "Next tapped " : "quit ") +
                             m.name);
                std::string name = "progress";
                name += std::to_string(run++);
                const fs::path file = dir.path() / (name + ".db");
                g_storeLog.clear();
                auto store = eng::MakeSqliteStore(file.string(), &StoreLog);
                auto L = std::make_unique<Level>(41);
                L->e.SetStore(store.get());
                ASSERT_TRUE(L->Open());
                L->tracker->won = tier.won;
                L->tracker->credtracker = 0;
                L->g->StartRoutine(L->g->EndGame());
                auto* screen = L->g->successscreen;
                ASSERT_TRUE(L->Until([&] { return screen->position() == eng::Vec3{0, 0, -7}; }, 10));
                if (m.afterLanding >= 0) {
                    L->Seconds(m.afterLanding);
                } else {
                    ASSERT_TRUE(L->Until([&] { return L->g->successaudio->history.size() == tier.stamps; }, 3));
                }
                if (cut == Cut::TapNext) {
                    auto* next = screen->Child("NextButton");
                    ASSERT_NE(next, nullptr);
                    L->e.TapWorld(next->position());
                    ASSERT_TRUE(L->Until([&] { return L->e.sceneName() == "LevelMap"; }, 3));
                    L->Seconds(1);  // the map has read the record and consumed its flags
                }
                // The run ends here: the program lets go of the engine and the store.
                const bool mapShown = L->e.sceneName() == "LevelMap";
                L.reset();
                store.reset();
                EXPECT_TRUE(g_storeLog.empty()) << g_storeLog.front();

                auto reopened = eng::MakeSqliteStore(file.string(), &StoreLog);
                EXPECT_EQ(reopened->Dump(), FirstSuccess(tier.won, tier.medal, mapShown));
            }
        }
    }
}

pid_t SpawnLevelEnds(const fs::path& store, const fs::path& err, int rounds) {
    return test_support::Spawn(LEVEL_END_WRITER_PATH, {store.string(), std::to_string(rounds)}, err);
}

// The file holds the whole record of levels 1 .. u-1 (u = "unlocked_level")
// and nothing of level u: each level end is there entire or not at all.
// Returns the number of completed levels.
int CheckWholeLevels(const eng::Store& s, const level_end_writer::Thresholds& t) {
    const int u = s.HasKey("unlocked_level") ? s.GetInt("unlocked_level") : 1;
    if (u == 1) {
        EXPECT_TRUE(s.Dump().empty());
        return 0;
    }
    for (int k = 1; k < u; ++k) {
        SCOPED_TRACE("level " + std::to_string(k) + " of " + std::to_string(u - 1) + " completed");
        const std::string n = std::to_string(k);
        EXPECT_EQ(s.GetString("Level_" + n + "_Complete"), "True");
        EXPECT_EQ(s.GetInt("Score_Level_" + n), level_end_writer::Score(k, t));
        EXPECT_EQ(s.GetString("Coins_Level_" + n), level_end_writer::MedalOf(k));
        EXPECT_EQ(s.GetString("unlocked_level_anim_" + std::to_string(k + 1)), "True");
    }
    const std::string n = std::to_string(u);
    EXPECT_FALSE(s.HasKey("Level_" + n + "_Complete"));
    EXPECT_FALSE(s.HasKey("Score_Level_" + n));
    EXPECT_FALSE(s.HasKey("Coins_Level_" + n));
    EXPECT_EQ(s.GetInt("Levels_Complete"), u - 1);
    EXPECT_EQ(s.GetString("From_Level"), "True");
    EXPECT_EQ(s.Dump().size(), 3u + 4u * static_cast<size_t>(u - 1));
    return u - 1;
}

TEST(LevelEndRecord, KillAtRandomMomentsLeavesTheOldRecordOrTheWholeNewOne) {
    const auto t = SceneThresholds();
    TempFolder dir("level_end");
    const fs::path file = dir.path() / "progress.db", err = dir.path() / "writer.err";
    std::mt19937 rng(5150);
    // Each kill comes after a random number of the writer's frames: anywhere
    // in a level end, its saving frame and the commit on the store's thread
    // behind it included. A kill that found no new level completed lets the
    // next kills wait for more frames.
    long mostFrames = 1000;
    int completed = 0;
    for (int attempt = 0; attempt < 30; ++attempt) {
        SCOPED_TRACE("kill " + std::to_string(attempt));
        const test_support::CountingChild child =
            test_support::SpawnCounting(LEVEL_END_WRITER_PATH, {file.string(), "0"}, err);
        const pid_t pid = child.pid;
        ASSERT_GT(pid, 0) << "cannot start " << LEVEL_END_WRITER_PATH;
        test_support::WaitForCount(child.count, std::uniform_int_distribution<long>(1, mostFrames)(rng));
        kill(pid, SIGKILL);
        if (child.count) std::fclose(child.count);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "stopped by itself: " << ReadFile(err);
        g_storeLog.clear();
        auto store = eng::MakeSqliteStore(file.string(), &StoreLog);
        ASSERT_TRUE(g_storeLog.empty()) << g_storeLog.front();
        const int now = CheckWholeLevels(*store, t);
        EXPECT_GE(now, completed) << "a completed level was lost";
        if (now == completed) mostFrames = std::min(mostFrames * 2, 1L << 20);
        completed = now;
        if (HasFailure()) return;
    }
    // One more level end played to its end adds exactly one whole level.
    const pid_t pid = SpawnLevelEnds(file, err, 1);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(err);
    auto store = eng::MakeSqliteStore(file.string(), &StoreLog);
    EXPECT_EQ(CheckWholeLevels(*store, t), completed + 1);
    EXPECT_TRUE(ReadFile(err).empty()) << ReadFile(err);
    std::printf("level ends completed across %d kills: %d\n", 30, completed);
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

// A value of the wrong type, or a medal that is none of the three, counts as
// absent: the store says so once per key and the next real result replaces it.
TEST(LevelEndRecord, WrongTypedOrUnknownStoredValuesCountAsAbsent) {
    struct Case {
        const char* name;
        const char* sql;  // run on the file before the game opens it
        int won;
        std::vector<game::Medal> medals;
        std::vector<std::pair<std::string, std::string>> expect;  // a few keys afterwards
        size_t lines;                                             // store log lines
    };
    const Case cases[] = {
        {"best score stored as text",
         "INSERT INTO progress VALUES ('Score_Level_1', '5000')",
         1620,
         {game::Medal::Bronze},
         {{"Score_Level_1", "1620"}, {"Coins_Level_1", "Bronze"}},
         1},
        {"unknown medal",
         "INSERT INTO progress VALUES ('Coins_Level_1', 'Platinum')",
         1620,
         {game::Medal::Bronze},
         {{"Coins_Level_1", "Bronze"}},
         0},
        {"medal stored as a number",
         "INSERT INTO progress VALUES ('Coins_Level_1', 3)",
         2000,
         {game::Medal::Silver},
         {{"Coins_Level_1", "Silver"}},
         1},
        {"unlocked level stored as text",
         "INSERT INTO progress VALUES ('unlocked_level', 'two')",
         1620,
         {game::Medal::Bronze},
         {{"unlocked_level", "2"}, {"unlocked_level_anim_2", "True"}},
         1},
        {"completion stored as a number",
         "INSERT INTO progress VALUES ('Level_1_Complete', 1)",
         1620,
         {game::Medal::Bronze},
         {{"Level_1_Complete", "True"}},
         1},
    };
    test_support::TempFolder dir("typed");
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = "p";
        name += std::to_string(run++);
        const std::string file = (dir.path() / (name + ".db")).string();
        eng::MakeSqliteStore(file, nullptr).reset();  // a good, empty progress file
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        g_storeLog.clear();
        {
            auto store = eng::MakeSqliteStore(file, &StoreLog);
            EXPECT_TRUE(g_storeLog.empty());
            game::RecordLevelResult(*store, 1, c.won, c.medals);
            game::RecordLevelResult(*store, 1, c.won, c.medals);  // read twice, said once
        }
        EXPECT_EQ(g_storeLog.size(), c.lines);
        for (const auto& line : g_storeLog) EXPECT_NE(line.find("counts as absent"), std::string::npos) << line;
        auto reopened = eng::MakeSqliteStore(file, &StoreLog);
        const auto dump = reopened->Dump();
        for (const auto& [key, value] : c.expect) {
            auto it = std::find_if(dump.begin(), dump.end(), [&k = key](const auto& e) { return e.first == k; });
            ASSERT_NE(it, dump.end()) << key;
            EXPECT_EQ(it->second, value) << key;
        }
        EXPECT_TRUE(reopened->HasInt("Score_Level_1"));
        EXPECT_TRUE(reopened->HasString("Coins_Level_1"));
    }
}

}  // namespace
}  // namespace level_test
