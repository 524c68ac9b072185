// The balancing simulator (--balance): autoplayed levels on J worker
// processes (the game keeps its board in class-wide fields, so one process
// plays one level at a time), gathered into a table per level.
#include "balance.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/engine.h"
#include "progression/level_data.h"
#include "tools/balance/level_run.h"

namespace app {

namespace {

// What a worker sends back for one run: fixed size, so a read is whole.
struct Record {
    // Both travel with the result because records of different workers arrive in no fixed order:
    // the parent files a record by `level` and rebuilds its seed from `run`.
    int32_t level, run;
    game::balance::LevelRun result;
};

// Runs stand in order of arrival, not of run number, so only `seeds` tells which run an entry came
// from.
struct LevelStats {
    int level = 0;
    std::vector<game::balance::LevelRun> runs;
    std::vector<uint64_t> seeds;  // the seed of each run, in the same order
};

double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

// The 90th percentile: the value that 90 % of the runs do not exceed.
double P90(std::vector<double> v) {
    // An empty list has to leave here: below, both the rank and size() - 1 would wrap around to a
    // huge index.
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // The rank counts from 1 and is then shifted to an index: 100 values give ceil(90) - 1 = 89,
    // the 90th smallest; 5 values give ceil(4.5) - 1 = 4, the largest.
    size_t i = static_cast<size_t>(std::ceil(0.9 * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// Wilson's 95 % interval of a share of `wins` in `n`.
void Wilson(int wins, int n, double& lo, double& hi) {
    // Without runs there is no share to estimate, and p would divide by zero.
    if (n == 0) {
        lo = hi = 0;
        return;
    }
    const double z = 1.96, p = static_cast<double>(wins) / n, z2n = z * z / n;
    // The centre is drawn from p towards one half, so the interval keeps a width even when every
    // run wins: 100 wins in 100 give about 96.3 to 100 %.
    const double centre = (p + z2n / 2) / (1 + z2n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2n / (4.0 * n)) / (1 + z2n);
    // Rounding can push an end slightly past 0 or 1 when p lies at that end.
    lo = std::max(0.0, centre - half);
    hi = std::min(1.0, centre + half);
}

void PrintTable(const std::vector<LevelStats>& levels, const Options& o) {
    if (o.csv)
        std::printf("level,runs,win_pct,win_lo95,win_hi95,bronze_pct,silver_pct,gold_pct,spins_mean,spins_p90,"
                    "seconds_mean,seconds_p90,bonus_games_mean,score_mean,score_p50,unfinished\n");
    else
        std::printf("%5s %5s %6s %15s %6s %6s %6s %6s %5s %7s %7s %6s %7s %7s\n", "level", "runs", "win%",
                    "95% interval", "bronze", "silver", "gold", "spins", "p90", "seconds", "p90", "bonus", "score",
                    "median");
    for (const auto& l : levels) {
        const int n = static_cast<int>(l.runs.size());
        int wins = 0, medals[4] = {0, 0, 0, 0}, unfinished = 0;
        std::vector<double> spins, seconds, bonus, score;
        for (const auto& r : l.runs) {
            wins += r.won;
            // A medal outside 0 to 3 counts at the nearer end instead of writing past the array.
            // Each run adds to one entry only, so the silver share does not include the gold runs.
            ++medals[std::clamp(r.medal, 0, 3)];
            unfinished += !r.ended;
            spins.push_back(r.paidSpins);
            seconds.push_back(r.seconds);
            bonus.push_back(r.bonusGames);
            score.push_back(r.score);
        }
        std::vector<double> sorted = score;
        std::sort(sorted.begin(), sorted.end());
        // With an even count this is the upper of the two middle scores: the third of 4, the 51st
        // of 100.
        const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
        double lo, hi;
        Wilson(wins, n, lo, hi);
        // 100.0 comes first so that the division is not one of integers: 1 of 3 gives 33.3, not 0.
        auto pct = [n](int k) { return n ? 100.0 * k / n : 0.0; };
        if (o.csv)
            std::printf("%d,%d,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.0f,%.1f,%.1f,%.2f,%.0f,%.0f,%d\n", l.level, n,
                        pct(wins), 100 * lo, 100 * hi, pct(medals[1]), pct(medals[2]), pct(medals[3]), Mean(spins),
                        P90(spins), Mean(seconds), P90(seconds), Mean(bonus), Mean(score), median, unfinished);
        else
            std::printf(
                "%5d %5d %5.1f%% %6.1f-%5.1f%% %5.1f%% %5.1f%% %5.1f%% %6.1f %5.0f %7.1f %7.1f %6.2f %7.0f %7.0f%s\n",
                l.level, n, pct(wins), 100 * lo, 100 * hi, pct(medals[1]), pct(medals[2]), pct(medals[3]), Mean(spins),
                P90(spins), Mean(seconds), P90(seconds), Mean(bonus), Mean(score), median,
                unfinished ? ("  (" + std::to_string(unfinished) + " did not end)").c_str() : "");
    }
}

void Progress(int done, int total, double seconds) {
    constexpr int kWidth = 30;
    // 50 of 200 levels fill 50 * 30 / 200 = 7 places. With no tasks the bar counts as full, which
    // avoids a division by zero.
    const int filled = total ? done * kWidth / total : kWidth;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(kWidth, '.');
    // The carriage return draws each bar over the last one. Going to stderr, it stays out of a
    // table redirected from stdout.
    std::fprintf(stderr, "\r[%s] %d/%d levels, %.1f levels/s ", bar.c_str(), done, total,
                 seconds > 0 ? done / seconds : 0.0);
    std::fflush(stderr);
}

}  // namespace

// Forks the workers, which fork once more for each run, and collects their records over one pipe
// per worker until all pipes have closed. The table is printed even when runs are missing; the
// status is 0 only if every task came back and no worker failed.
int RunBalance(const Options& o, const std::string& assetRoot) {
    const game::AutoPlayer player = o.player == "random" ? game::AutoPlayer::Random : game::AutoPlayer::Best;
    // The level files are read once, before the workers part.
    game::SetLevels(game::LoadLevels(game::LevelFolder(assetRoot)));
    for (const auto& why : game::Levels().refusals) std::fprintf(stderr, "LEVELS: %s\n", why.c_str());
    // The whole range is checked before any fork, so a level that did not load costs no play.
    for (int level = o.levelsFrom; level <= o.levelsTo; ++level)
        if (!game::Levels().Find(level)) {
            std::fprintf(stderr, "reelmatch --balance: level %d did not load; nothing played\n", level);
            return 1;
        }
    const uint64_t firstSeed = o.seedGiven ? o.seed : 1;
    std::vector<std::pair<int, int>> tasks;  // (level, run), runs of all levels interleaved
    // Levels 1-3 with 2 runs give (1,0) (2,0) (3,0) (1,1) (2,1) (3,1). The list is complete before
    // the forks, so each worker has the same copy and only the index into it needs sharing.
    for (int run = 0; run < o.runs; ++run)
        for (int level = o.levelsFrom; level <= o.levelsTo; ++level) tasks.push_back({level, run});
    long cores = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 when it can't tell, which the clamp turns into one worker. Without --jobs,
    // 16 cores give 6.
    int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::clamp(cores, 1L, 6L));
    jobs = std::min(jobs, static_cast<int>(tasks.size()));

    // Workers: each takes the next task from a counter they share (levels
    // differ in length, so a fixed split would leave some idle) and writes one
    // record per run to its pipe.
    void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::perror("reelmatch --balance: mmap");
        return 1;
    }
    // The counter has to live in the shared page: fork would copy an ordinary variable, and every
    // worker would then play every task.
    auto* next = new (shared) std::atomic<int>(0);
    std::vector<int> pipes;
    std::vector<pid_t> pids;
    // Text still in the stdio buffers would be copied into each child and could be printed again
    // from there.
    std::fflush(stdout);
    std::fflush(stderr);
    for (int k = 0; k < jobs; ++k) {
        int fd[2];
        if (pipe(fd) != 0) {
            std::perror("reelmatch --balance: pipe");
            return 1;
        }
        pid_t pid = fork();
        if (pid < 0) {
            std::perror("reelmatch --balance: fork");
            return 1;
        }
        if (pid == 0) {
            close(fd[0]);
            // fetch_add hands out each index once. Every worker ends by drawing one index past the
            // end of the list, so the counter finishes above the number of tasks.
            for (size_t t; (t = static_cast<size_t>(next->fetch_add(1))) < tasks.size();) {
                // Each run in a fresh copy of the worker: what one level leaves
                // in class-wide fields never reaches the next, so a run's result
                // depends on its seed alone.
                pid_t run = fork();
                if (run == 0) {
                    Record rec{tasks[t].first, tasks[t].second, {}};
                    // The seed depends on the run alone, so run 0 of every level plays with the
                    // same seed.
                    rec.result = game::balance::PlayOneLevel(rec.level, firstSeed + static_cast<uint64_t>(rec.run),
                                                             player, assetRoot.c_str());
                    // _exit leaves without the exit handlers and stdio buffers inherited from the
                    // parent. Status 0 tells the worker that the whole record went out.
                    _exit(write(fd[1], &rec, sizeof rec) == static_cast<ssize_t>(sizeof rec) ? 0 : 1);
                }
                // The worker waits for a run before it starts the next, so its pipe has one writer
                // at a time and records can't mix.
                int status = 0;
                // A run that crashed or could not send its record ends this worker with status 1.
                // The other workers go on drawing the remaining tasks.
                if (run < 0 || waitpid(run, &status, 0) != run || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    _exit(1);
            }
            close(fd[1]);
            _exit(0);
        }
        // The parent drops its write end before the next fork, so that later workers don't inherit
        // it. A pipe reports its end only when no process holds the write end, and the loop below
        // waits for that.
        close(fd[1]);
        pipes.push_back(fd[0]);
        pids.push_back(pid);
    }

    std::vector<LevelStats> levels;
    // Ascending and without gaps, so a level's entry is found by subtraction: with --levels 4-6,
    // level 5 is at index 1.
    for (int level = o.levelsFrom; level <= o.levelsTo; ++level) levels.push_back({level, {}, {}});
    const bool bar = !o.csv && isatty(STDERR_FILENO);
    const auto start = std::chrono::steady_clock::now();
    int done = 0, open = jobs;
    std::vector<pollfd> fds;
    fds.reserve(pipes.size());
    for (int fd : pipes) fds.push_back({fd, POLLIN, 0});
    while (open > 0) {
        // The timeout of a second lets the bar's levels per second keep moving while no run ends.
        if (poll(fds.data(), fds.size(), 1000) < 0) break;
        for (auto& p : fds) {
            // The pipe of a finished worker may report only POLLHUP; it has to be read as well,
            // because the read of 0 bytes is what closes it. Each pipe gives at most one record
            // per round, and what is left wakes the next poll.
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP))) continue;
            Record rec;
            ssize_t got = read(p.fd, &rec, sizeof rec);
            if (got == static_cast<ssize_t>(sizeof rec)) {
                LevelStats& l = levels[static_cast<size_t>(rec.level - o.levelsFrom)];
                l.runs.push_back(rec.result);
                l.seeds.push_back(firstSeed + static_cast<uint64_t>(rec.run));
                ++done;
            } else {
                close(p.fd);
                // poll ignores negative descriptors, so the entry can stay in the list without
                // waking the loop again.
                p.fd = -1;
                --open;
            }
        }
        if (bar)
            Progress(done, static_cast<int>(tasks.size()),
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    int failed = 0;
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A worker killed by a signal counts as failed just like one with a nonzero status.
        failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    munmap(shared, sizeof(std::atomic<int>));
    if (bar) std::fprintf(stderr, "\n");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!o.csv)
        std::printf("player %s, %d runs per level (seeds %llu..%llu), %d processes, %.0f s, %.2f levels/s\n",
                    o.player.c_str(), o.runs, static_cast<unsigned long long>(firstSeed),
                    static_cast<unsigned long long>(firstSeed + static_cast<uint64_t>(o.runs) - 1), jobs, took,
                    took > 0 ? done / took : 0.0);
    PrintTable(levels, o);
    // Every run's result, for a designer who wants more than the table.
    if (const char* raw = std::getenv("REELMATCH_BALANCE_RUNS"); raw && *raw)
        if (FILE* f = std::fopen(raw, "w")) {
            std::fprintf(f, "level,seed,won,medal,score,paid_spins,bonus_games,seconds,ended\n");
            for (const auto& l : levels) {
                // By seed, so two files of the same runs compare line by line.
                std::vector<size_t> order(l.runs.size());
                for (size_t i = 0; i < order.size(); ++i) order[i] = i;
                // Indices are sorted rather than the runs, because `runs` and `seeds` must stay in
                // step.
                std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return l.seeds[a] < l.seeds[b]; });
                for (size_t i : order) {
                    const auto& r = l.runs[i];
                    std::fprintf(f, "%d,%llu,%d,%d,%d,%d,%d,%.2f,%d\n", l.level,
                                 static_cast<unsigned long long>(l.seeds[i]), r.won, r.medal, r.score, r.paidSpins,
                                 r.bonusGames, r.seconds, r.ended);
                }
            }
            std::fclose(f);
        }
    // Even one lost run makes the status 1, since the figures then rest on fewer runs than were
    // asked for.
    if (failed || done != static_cast<int>(tasks.size())) {
        std::fprintf(stderr, "reelmatch --balance: %d of %zu runs came back (%d workers failed)\n", done, tasks.size(),
                     failed);
        return 1;
    }
    return 0;
}

}  // namespace app
