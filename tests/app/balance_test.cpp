// The balancing simulator as a whole: a level that did not load is refused
// before anything is played; a short run prints the table's rows and writes
// every run, by seed, where REELMATCH_BALANCE_RUNS says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "balance.h"
#include "progression/level_data.h"
#include "support/files_and_children.h"

namespace {

using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The simulator sets the catalogue the scenes read; the other tests keep theirs.
class Balance : public ::testing::Test {
protected:
    void TearDown() override { game::SetLevels(saved_); }
    game::LevelCatalog saved_ = game::Levels();
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(Balance, ALevelThatDidNotLoadIsRefusedBeforeAnythingIsPlayed) {
    TempFolder dir("reelmatch_balance");
    WriteFile(dir.path() / "level_01.toml", "");
    WriteFile(dir.path() / "level_02.toml", "startingbet = -5\n");
    ScopedEnv levels("REELMATCH_LEVELS", dir.path().string());
    app::Options o;
    o.balance = true;
    o.levelsFrom = 1;
    o.levelsTo = 2;
    o.runs = 50;
    o.csv = true;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = app::RunBalance(o, "");
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("level_02.toml: startingbet: must be from 1 to 1000000, not -5"), std::string::npos) << err;
    EXPECT_NE(err.find("level 2 did not load; nothing played"), std::string::npos) << err;
}

TEST_F(Balance, ARunPrintsOneRowPerLevelAndWritesEveryRunBySeed) {
    TempFolder dir("reelmatch_balance");
    const auto runsFile = dir.path() / "runs.csv";
    ScopedEnv raw("REELMATCH_BALANCE_RUNS", runsFile.string());
    app::Options o;
    o.balance = true;
    o.levelsFrom = o.levelsTo = 1;
    o.runs = 3;
    o.jobs = 2;
    o.seedGiven = true;
    o.seed = 40;
    o.csv = true;
    ::testing::internal::CaptureStdout();
    const int status = app::RunBalance(o, "");
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << out;
    const auto rows = Lines(out);
    ASSERT_EQ(rows.size(), 2u) << out;  // the header and level 1's row, nothing else with --csv
    EXPECT_EQ(rows[0].rfind("level,runs,win_pct,", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1].rfind("1,3,", 0), 0u) << rows[1];
    const auto runs = Lines(ReadFile(runsFile));
    ASSERT_EQ(runs.size(), 4u) << ReadFile(runsFile);
    EXPECT_EQ(runs[0].rfind("level,seed,won,", 0), 0u) << runs[0];
    EXPECT_EQ(runs[1].rfind("1,40,", 0), 0u) << runs[1];
    EXPECT_EQ(runs[2].rfind("1,41,", 0), 0u) << runs[2];
    EXPECT_EQ(runs[3].rfind("1,42,", 0), 0u) << runs[3];
}

}  // namespace
