// The balancing simulator (--balance): autoplayed levels on J worker
// processes (the game keeps its board in class-wide fields, so one process
// plays one level at a time), gathered into a table per level.
#include "balance.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/engine.h"
#include "progression/level_data.h"
#include "tools/balance/level_run.h"

namespace app {

namespace {

// What a worker sends back for one run: fixed size, so a read is whole.
struct Record {
    int32_t level, run;
    game::balance::LevelRun result;
};

struct LevelStats {
    int level = 0;
    std::vector<game::balance::LevelRun> runs;
};

double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

// The 90th percentile: the value that 90 % of the runs do not exceed.
double P90(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(0.9 * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// Wilson's 95 % interval of a share of `wins` in `n`.
void Wilson(int wins, int n, double& lo, double& hi) {
    if (n == 0) {
        lo = hi = 0;
        return;
    }
    const double z = 1.96, p = static_cast<double>(wins) / n, z2n = z * z / n;
    const double centre = (p + z2n / 2) / (1 + z2n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2n / (4.0 * n)) / (1 + z2n);
    lo = std::max(0.0, centre - half);
    hi = std::min(1.0, centre + half);
}

void PrintTable(const std::vector<LevelStats>& levels, const Options& o) {
    if (o.csv)
        std::printf("level,runs,win_pct,win_lo95,win_hi95,bronze_pct,silver_pct,gold_pct,spins_mean,spins_p90,"
                    "seconds_mean,seconds_p90,bonus_games_mean,unfinished\n");
    else
        std::printf("%5s %5s %6s %15s %6s %6s %6s %6s %5s %7s %7s %6s\n", "level", "runs", "win%", "95% interval",
                    "bronze", "silver", "gold", "spins", "p90", "seconds", "p90", "bonus");
    for (const auto& l : levels) {
        const int n = static_cast<int>(l.runs.size());
        int wins = 0, medals[4] = {0, 0, 0, 0}, unfinished = 0;
        std::vector<double> spins, seconds, bonus;
        for (const auto& r : l.runs) {
            wins += r.won;
            ++medals[std::clamp(r.medal, 0, 3)];
            unfinished += !r.ended;
            spins.push_back(r.paidSpins);
            seconds.push_back(r.seconds);
            bonus.push_back(r.bonusGames);
        }
        double lo, hi;
        Wilson(wins, n, lo, hi);
        auto pct = [n](int k) { return n ? 100.0 * k / n : 0.0; };
        if (o.csv)
            std::printf("%d,%d,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.0f,%.1f,%.1f,%.2f,%d\n", l.level, n, pct(wins),
                        100 * lo, 100 * hi, pct(medals[1]), pct(medals[2]), pct(medals[3]), Mean(spins), P90(spins),
                        Mean(seconds), P90(seconds), Mean(bonus), unfinished);
        else
            std::printf("%5d %5d %5.1f%% %6.1f-%5.1f%% %5.1f%% %5.1f%% %5.1f%% %6.1f %5.0f %7.1f %7.1f %6.2f%s\n",
                        l.level, n, pct(wins), 100 * lo, 100 * hi, pct(medals[1]), pct(medals[2]), pct(medals[3]),
                        Mean(spins), P90(spins), Mean(seconds), P90(seconds), Mean(bonus),
                        unfinished ? ("  (" + std::to_string(unfinished) + " did not end)").c_str() : "");
    }
}

void Progress(int done, int total, double seconds) {
    constexpr int kWidth = 30;
    const int filled = total ? done * kWidth / total : kWidth;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(kWidth, '.');
    std::fprintf(stderr, "\r[%s] %d/%d levels, %.1f levels/s ", bar.c_str(), done, total,
                 seconds > 0 ? done / seconds : 0.0);
    std::fflush(stderr);
}

}  // namespace

int RunBalance(const Options& o, const std::string& assetRoot) {
    const game::AutoPlayer player = o.player == "random" ? game::AutoPlayer::Random : game::AutoPlayer::Best;
    // The level files are read once, before the workers part.
    game::SetLevels(game::LoadLevels(game::LevelFolder(assetRoot)));
    for (const auto& why : game::Levels().refusals) std::fprintf(stderr, "LEVELS: %s\n", why.c_str());
    for (int level = o.levelsFrom; level <= o.levelsTo; ++level)
        if (!game::Levels().Find(level)) {
            std::fprintf(stderr, "reelmatch --balance: level %d did not load; nothing played\n", level);
            return 1;
        }
    const uint64_t firstSeed = o.seedGiven ? o.seed : 1;
    std::vector<std::pair<int, int>> tasks;  // (level, run), runs of all levels interleaved
    for (int run = 0; run < o.runs; ++run)
        for (int level = o.levelsFrom; level <= o.levelsTo; ++level) tasks.push_back({level, run});
    long cores = sysconf(_SC_NPROCESSORS_ONLN);
    int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::clamp(cores, 1L, 6L));
    jobs = std::min(jobs, static_cast<int>(tasks.size()));

    // Workers: worker k plays tasks k, k + J, k + 2J ... and writes one
    // record per run to its pipe.
    std::vector<int> pipes;
    std::vector<pid_t> pids;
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
            for (size_t t = static_cast<size_t>(k); t < tasks.size(); t += static_cast<size_t>(jobs)) {
                Record rec{tasks[t].first, tasks[t].second, {}};
                rec.result = game::balance::PlayOneLevel(rec.level, firstSeed + static_cast<uint64_t>(rec.run),
                                                         player, assetRoot.c_str());
                if (write(fd[1], &rec, sizeof rec) != static_cast<ssize_t>(sizeof rec)) _exit(1);
            }
            close(fd[1]);
            _exit(0);
        }
        close(fd[1]);
        pipes.push_back(fd[0]);
        pids.push_back(pid);
    }

    std::vector<LevelStats> levels;
    for (int level = o.levelsFrom; level <= o.levelsTo; ++level) levels.push_back({level, {}});
    const bool bar = !o.csv && isatty(STDERR_FILENO);
    const auto start = std::chrono::steady_clock::now();
    int done = 0, open = jobs;
    std::vector<pollfd> fds;
    for (int fd : pipes) fds.push_back({fd, POLLIN, 0});
    while (open > 0) {
        if (poll(fds.data(), fds.size(), 1000) < 0) break;
        for (auto& p : fds) {
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP))) continue;
            Record rec;
            ssize_t got = read(p.fd, &rec, sizeof rec);
            if (got == static_cast<ssize_t>(sizeof rec)) {
                levels[static_cast<size_t>(rec.level - o.levelsFrom)].runs.push_back(rec.result);
                ++done;
            } else {
                close(p.fd);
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
        failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    if (bar) std::fprintf(stderr, "\n");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!o.csv)
        std::printf("player %s, %d runs per level (seeds %llu..%llu), %d processes, %.0f s, %.2f levels/s\n",
                    o.player.c_str(), o.runs, static_cast<unsigned long long>(firstSeed),
                    static_cast<unsigned long long>(firstSeed + static_cast<uint64_t>(o.runs) - 1), jobs, took,
                    took > 0 ? done / took : 0.0);
    PrintTable(levels, o);
    if (failed || done != static_cast<int>(tasks.size())) {
        std::fprintf(stderr, "reelmatch --balance: %d of %zu runs came back (%d workers failed)\n", done,
                     tasks.size(), failed);
        return 1;
    }
    return 0;
}

}  // namespace app
