// The program stopped by SIGTERM or SIGINT (a service manager, Ctrl+C) just
// after a level end: it ends by that signal, and the level's result, which
// the store was still writing, is on disk for the next run.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/store.h"
#include "support/files_and_children.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::TempFolder;

std::vector<std::string> g_storeLog;
void StoreLog(const std::string& line) { g_storeLog.push_back(line); }

TEST(StopSignal, RightAfterALevelEndTheResultIsKept) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        TempFolder dir("stop_signal");
        const fs::path file = dir.path() / "progress.db", err = dir.path() / "program.err";
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t pid = test_support::Spawn(REELMATCH_PROGRAM_PATH,
                                              {"--headless", "--autoplay", "--seed", "1", "--scene", "LevelMap",
                                               "--seconds", "3600", "--store", file.string(), "--log"},
                                              err, pipeFds[1]);
        close(pipeFds[1]);
        ASSERT_GT(pid, 0) << "cannot start " << REELMATCH_PROGRAM_PATH;
        FILE* out = fdopen(pipeFds[0], "r");
        ASSERT_NE(out, nullptr);
        // The built-in player goes from the map into level 1 and wins it; the signal goes as soon as it
        // says so. Started on the map, the player goes on to the next level instead of quitting a
        // moment after the level's end, so the signal always finds the program running, however fast
        // it plays. The log is read to its end, so that the program never writes into a closed pipe.
        char* line = nullptr;
        size_t cap = 0;
        bool signalled = false;
        while (getline(&line, &cap, out) > 0) {
            if (!signalled && std::string(line) == "Level Completed\n") signalled = kill(pid, sig) == 0;
        }
        std::free(line);
        std::fclose(out);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(signalled) << "no level end: " << ReadFile(err);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status << ": " << ReadFile(err);

        g_storeLog.clear();
        auto store = eng::MakeSqliteStore(file.string(), &StoreLog);
        EXPECT_TRUE(g_storeLog.empty()) << g_storeLog.front();
        EXPECT_EQ(store->GetString("Level_1_Complete"), "True");
        EXPECT_EQ(store->GetInt("unlocked_level"), 2);
        EXPECT_GT(store->GetInt("Score_Level_1"), 0);
        EXPECT_TRUE(store->HasString("Coins_Level_1"));
    }
}

}  // namespace
