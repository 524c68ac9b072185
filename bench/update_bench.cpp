// CPU cost of the engine step, headless: the built-in player plays the level
// "casino_level_1" (or --level N) once per seed (until it leaves the result screen), and
// every Engine::Step is timed on this thread's CPU clock. Prints the mean,
// 99th percentile and worst frame over all seeds, the worst seed's mean, and
// how many levels the player gets through per CPU-second (building the scene
// included), also as measured on a second, untimed playthrough of each seed
// (the per-step clock reads left out).
//
//   build/release/bench/update_bench [--seeds 200] [--first 1] [--level 1] [--cells 8x8]
//       [--limit 900] [--per-seed] [--log]
//
// --cells sets the board's columns x rows before the level starts; --limit is
// the game time (seconds) after which a level that has not ended is given up
// and reported.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/grid_gen.h"
#include "engine/engine.h"
#include "scenes/game.h"

namespace {

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Options {
    int seeds = 200;
    unsigned long long first = 1;
    int level = 1;
    int cols = 0, rows = 0;  // 0: the level's own board
    double limit = 900;
    bool perSeed = false;
    bool log = false;  // echo the game's log lines
};

struct SeedRun {
    unsigned long long seed = 0;
    std::vector<double> frames;                // CPU seconds of each step
    double build = 0;                          // CPU seconds of building the scene
    bool ended = false;                        // the level ended within the limit
    uint64_t digest = 1469598103934665603ull;  // of the game's log lines: two builds that play alike agree
    double worst() const { return frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end()); }
    size_t worstFrame() const {
        return frames.empty()
                   ? 0
                   : static_cast<size_t>(std::max_element(frames.begin(), frames.end()) - frames.begin()) + 1;
    }
    double mean() const {
        double s = 0;
        for (double f : frames) s += f;
        return frames.empty() ? 0 : s / static_cast<double>(frames.size());
    }
};

// `timed`: each step read on the CPU clock; otherwise the clock is read only
// before the scene is built and after the last step (into `build`).
SeedRun Play(unsigned long long seed, const Options& o, bool timed = true) {
    SeedRun run;
    run.seed = seed;
    eng::EngineOptions eo;
    eo.seed = seed;
    eng::Engine e(eo);
    game::Register(e);
    game::InstallAutoplay(e);
    bool over = false;
    e.log().keep = 1000;
    e.log().echo = o.log;
    e.log().listeners.push_back([&](const std::string& line) {
        over = over || line == "Level Completed" || line == "Level Failed";
        for (unsigned char ch : line) run.digest = (run.digest ^ ch) * 1099511628211ull;
        run.digest = (run.digest ^ '\n') * 1099511628211ull;
    });
    double t0 = CpuSeconds();
    e.LoadSceneNow("casino_level_" + std::to_string(o.level));
    if (auto* g = e.scene().FindComponent<game::GridGen>(); g && o.cols > 0) g->sizex = o.cols, g->sizey = o.rows;
    run.build = CpuSeconds() - t0;
    constexpr float step = 1.f / 60;
    run.frames.reserve(static_cast<size_t>(60 * 120));
    // The player quits a few seconds after the level's end; a level that
    // never ends is stopped at the limit.
    // Counted in steps taken (a paused game stands still in game time).
    while (!e.quitRequested() && (over || e.runTime() < o.limit)) {
        if (!timed) {
            e.Step(step);
            continue;
        }
        double a = CpuSeconds();
        e.Step(step);
        run.frames.push_back(CpuSeconds() - a);
    }
    if (!timed) run.build = CpuSeconds() - t0;
    run.ended = over;
    return run;
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        auto need = [&] {
            if (!v) std::fprintf(stderr, "update_bench: %s needs a value\n", a.c_str());
            return v != nullptr;
        };
        if (a == "--per-seed") {
            o.perSeed = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--seeds") {
            if (!need() || (o.seeds = std::atoi(v)) <= 0) return false;
            ++i;
        } else if (a == "--first") {
            if (!need()) return false;
            o.first = std::strtoull(v, nullptr, 10);
            ++i;
        } else if (a == "--level") {
            if (!need() || (o.level = std::atoi(v)) <= 0) return false;
            ++i;
        } else if (a == "--limit") {
            if (!need() || (o.limit = std::atof(v)) <= 0) return false;
            ++i;
        } else if (a == "--cells") {
            if (!need() || std::sscanf(v, "%dx%d", &o.cols, &o.rows) != 2 || o.cols < 3 || o.rows < 3 || o.cols > 64 ||
                o.rows > 64) {
                std::fprintf(stderr, "update_bench: --cells needs COLUMNSxROWS, 3 to 64 each\n");
                return false;
            }
            ++i;
        } else {
            std::fprintf(stderr, "update_bench: unknown option %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(
            stderr,
            "usage: update_bench [--seeds N] [--first S] [--level N] [--cells CxR] [--limit SECONDS] [--per-seed] "
            "[--log]\n");
        return 2;
    }
    {
        eng::Engine probe;
        game::Register(probe);
        if (!probe.HasScene("casino_level_" + std::to_string(o.level))) {
            std::fprintf(stderr, "update_bench: no level %d\n", o.level);
            return 2;
        }
    }
    std::vector<double> all;
    double total = 0, whole = 0;
    int wholeEnded = 0;
    bool sameGames = true;
    int ended = 0;
    const SeedRun* worstSeed = nullptr;  // the seed with the highest mean
    const SeedRun* worstFrame = nullptr;
    std::vector<SeedRun> runs;
    runs.reserve(static_cast<size_t>(o.seeds));
    for (int k = 0; k < o.seeds; ++k) {
        runs.push_back(Play(o.first + static_cast<unsigned long long>(k), o));
        const SeedRun& r = runs.back();
        all.insert(all.end(), r.frames.begin(), r.frames.end());
        total += r.build;
        for (double f : r.frames) total += f;
        ended += r.ended;
        // The same game again without a clock read per step (each read is a
        // system call, a noticeable share of a step): the levels' CPU alone.
        const SeedRun again = Play(r.seed, o, false);
        whole += again.build;
        wholeEnded += again.ended;
        sameGames = sameGames && again.digest == r.digest;
        if (!worstSeed || r.mean() > worstSeed->mean()) worstSeed = &r;
        if (!worstFrame || r.worst() > worstFrame->worst()) worstFrame = &r;
        if (o.perSeed)
            std::printf("seed %4llu  %6zu frames  mean %8.2f us  worst %9.3f ms  log %016llx  worst at frame %zu%s\n",
                        r.seed, r.frames.size(), r.mean() * 1e6, r.worst() * 1e3,
                        static_cast<unsigned long long>(r.digest), r.worstFrame(), r.ended ? "" : "  (did not end)");
        std::fflush(stdout);
        runs.back().frames.shrink_to_fit();
    }
    if (all.empty()) return 1;
    // The first step starts the level (the board is dealt and settled): its own figure.
    double firstWorst = 0, laterWorst = 0;
    for (const SeedRun& r : runs) {
        if (r.frames.empty()) continue;
        firstWorst = std::max(firstWorst, r.frames.front());
        if (r.frames.size() > 1)
            laterWorst = std::max(laterWorst, *std::max_element(r.frames.begin() + 1, r.frames.end()));
    }
    double sum = 0;
    for (double f : all) sum += f;
    std::sort(all.begin(), all.end());
    double p99 = all[std::min(all.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(all.size())))];
    if (o.cols > 0)
        std::printf("level %d, board %dx%d, %d seeds from %llu, %zu frames\n", o.level, o.cols, o.rows, o.seeds,
                    o.first, all.size());
    else
        std::printf("level %d (its own board), %d seeds from %llu, %zu frames\n", o.level, o.seeds, o.first,
                    all.size());
    std::printf("mean   %9.2f us per frame\n", sum / static_cast<double>(all.size()) * 1e6);
    std::printf("p99    %9.2f us\n", p99 * 1e6);
    std::printf("worst  %9.3f ms (seed %llu, frame %zu)\n", worstFrame->worst() * 1e3, worstFrame->seed,
                worstFrame->worstFrame());
    std::printf("worst first step %6.3f ms, worst later step %6.3f ms\n", firstWorst * 1e3, laterWorst * 1e3);
    std::printf("worst seed mean %9.2f us (seed %llu)\n", worstSeed->mean() * 1e6, worstSeed->seed);
    std::printf("levels per CPU-second %.2f (%d of %d ended, %.2f CPU-s in all)\n", total > 0 ? ended / total : 0.0,
                ended, o.seeds, total);
    std::printf("levels per CPU-second without the clock reads per step %.2f (each seed played again, %.2f CPU-s)%s\n",
                whole > 0 ? wholeEnded / whole : 0.0, whole, sameGames ? "" : "  (A GAME PLAYED DIFFERENTLY)");
    return ended == o.seeds ? 0 : 1;
}
