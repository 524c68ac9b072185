// level_end_bench [--rounds N] [--mode worker|memory|frame|split|all] [--dir DIR]
//
// What the level end costs the frame in which the record is saved, beside
// the same frame without any file and beside an ordinary frame of play.
// Each round plays the success of the real level scene (gold tier) on a
// fresh progress file in DIR (default: the system's temporary folder) and
// times every frame of the level end, wall clock. Modes, each once per
// round, round after round (side by side in one run):
//   worker  the whole record as one commit, on the store's writer thread (the game)
//   memory  no file at all: the same frame without any saving
//   frame   the whole record as one commit, in the frame
//   split   every write its own commit, in the frame (as the level end saved once)
// and, per round, the built-in player plays the level for a minute of game
// time: the mean frame of play. Prints the median of the rounds: the frame
// that saves, the record's hand-over to the store within it (the store's
// own part of that frame), the level end's other frames, and each as a
// multiple of the mean play frame; then what the file adds to the frame that
// saves (worker against memory). Count the fsyncs of one mode with:
//   strace -f -c -e trace=fsync,fdatasync level_end_bench --mode M
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "board/grid_gen.h"
#include "engine/engine.h"
#include "reels/spinner.h"
#include "scenes/game.h"
#include "scoring/score_tracker.h"

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Passes everything on to a store, timing the hand-over of each group of
// writes; with `split`, each write of a group as a group of its own.
class TimedWrites final : public eng::Store {
public:
    TimedWrites(eng::Store& s, bool split) : s_(s), split_(split) {}
    bool HasKey(const std::string& k) const override { return s_.HasKey(k); }
    bool HasInt(const std::string& k) const override { return s_.HasInt(k); }
    bool HasString(const std::string& k) const override { return s_.HasString(k); }
    int GetInt(const std::string& k) const override { return s_.GetInt(k); }
    std::string GetString(const std::string& k) const override { return s_.GetString(k); }
    void SetInt(const std::string& k, int v) override {
        Hand([&] { s_.SetInt(k, v); });
    }
    void SetString(const std::string& k, const std::string& v) override {
        Hand([&] { s_.SetString(k, v); });
    }
    void WriteAll(const std::vector<eng::StoreWrite>& writes) override {
        Hand([&] {
            if (!split_) return s_.WriteAll(writes);
            for (const auto& w : writes) s_.WriteAll({w});
        });
    }
    void Give(std::vector<eng::StoreWrite>&& writes) override {
        Hand([&] {
            if (!split_) return s_.Give(std::move(writes));
            for (const auto& w : writes) s_.WriteAll({w});
        });
    }
    void Flush() override { s_.Flush(); }
    std::vector<std::pair<std::string, std::string>> Dump() const override { return s_.Dump(); }
    double handMs = 0;  // time spent handing writes to the store so far

private:
    template <class F>
    void Hand(F&& f) {
        auto t0 = Clock::now();
        f();
        handMs += Ms(t0, Clock::now());
    }
    eng::Store& s_;
    bool split_;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One round's figures of a mode, and their medians over the rounds.
struct Result {
    std::vector<double> save, hand,
        other;  // per round: the saving frame, the hand-over within it, the median other frame
};

// The frame in which the level ends and the record is saved: kept apart so
// that a profiler can collect it alone (callgrind --toggle-collect='*SaveFrame*').
[[gnu::noinline]] void SaveFrame(eng::Engine& e, game::GridGen& g) {
    g.StartRoutine(g.EndGame());
    e.Step(1.f / 60);
}

// One level end in `mode`, its figures added to `out`.
void Run(const std::string& mode, const fs::path& dir, Result& out) {
    std::vector<double> other;
    const fs::path file = dir / ("level_end_bench_" + mode + ".db");
    fs::remove(file);
    auto store = mode == "memory" ? eng::MakeMemoryStore()
                                  : eng::MakeSqliteStore(file.string(), nullptr, {.background = mode == "worker"});
    TimedWrites timed(*store, mode == "split");
    {
        eng::Engine e(eng::EngineOptions{.seed = 7, .width = 576, .height = 1024});
        e.SetStore(&timed);
        game::Register(e);
        e.LoadSceneNow("casino_level_1");
        auto* g = e.scene().FindComponent<game::GridGen>();
        auto* spinner = e.scene().FindComponent<game::Spinner>();
        auto* tracker = e.scene().FindComponent<game::ScoreTracker>();
        for (int i = 0; i < 600 && !(spinner->canselect && g->thebutton->interactable); ++i) e.Step(1.f / 60);
        tracker->won = static_cast<int>(tracker->thirdscore) + 1;
        tracker->credtracker = 0;
        for (int i = 0; i < 5 * 60; ++i) {
            const bool saved = e.log().Contains("Level Completed");
            const double handBefore = timed.handMs;
            auto t0 = Clock::now();
            if (i == 0) SaveFrame(e, *g);  // the frame in which the level ends
            else e.Step(1.f / 60);
            const double ms = Ms(t0, Clock::now());
            if (!saved && e.log().Contains("Level Completed")) {
                out.save.push_back(ms);
                out.hand.push_back(timed.handMs - handBefore);
            } else {
                other.push_back(ms);
            }
        }
    }
    store->Flush();
    store.reset();
    fs::remove(file);
    out.other.push_back(Median(other));
}

// The mean wall time of a frame of play: the built-in player plays the level
// for a minute of game time, after its first frame (the deal).
double PlayFrameMs(uint64_t seed) {
    eng::Engine e(eng::EngineOptions{.seed = seed, .width = 576, .height = 1024});
    game::Register(e);
    game::InstallAutoplay(e);
    e.LoadSceneNow("casino_level_1");
    e.Step(1.f / 60);
    constexpr int kFrames = 60 * 60;
    auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) e.Step(1.f / 60);
    return Ms(t0, Clock::now()) / kFrames;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 10;
    std::string mode = "all";
    fs::path dir = fs::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--mode" && i + 1 < argc) mode = argv[++i];
        else if (a == "--dir" && i + 1 < argc) dir = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: level_end_bench [--rounds N] [--mode split|frame|worker|memory|all] [--dir DIR]\n");
            return 2;
        }
    }
    if (!std::getenv("REELMATCH_ASSETS")) setenv("REELMATCH_ASSETS", REELMATCH_SOURCE_DIR "/assets", 0);
    const std::pair<const char*, const char*> modes[] = {{"worker",
                                                          "one commit on the store's writer thread (the game)"},
                                                         {"memory", "no file: the same frame without any saving"},
                                                         {"frame", "one commit in the frame"},
                                                         {"split", "every write its own commit, in the frame"}};
    auto chosen = [&](const char* m) { return mode == "all" || mode == m; };
    // Round by round, every mode and the play once each, so that they share the machine's moments.
    std::vector<double> play;
    std::vector<Result> results(std::size(modes));
    for (int r = 0; r < rounds; ++r) {
        play.push_back(PlayFrameMs(static_cast<uint64_t>(r) + 1));
        for (size_t k = 0; k < std::size(modes); ++k)
            if (chosen(modes[k].first)) Run(modes[k].first, dir, results[k]);
    }
    const double playMs = Median(play);
    std::printf("level 1's success, median of %d rounds, wall ms per frame (progress file in %s)\n", rounds,
                dir.c_str());
    std::printf("  mean frame of play (built-in player, 60 s of game time)  %8.4f\n", playMs);
    std::printf("%-7s %-48s %8s %9s\n", "mode", "frame", "ms", "x play");
    for (size_t k = 0; k < std::size(modes); ++k) {
        const char* m = modes[k].first;
        if (!chosen(m)) continue;
        auto row = [&](const char* name, double ms) {
            std::printf("%-7s %-48s %8.4f %9.1f\n", m, name, ms, playMs > 0 ? ms / playMs : 0);
        };
        std::printf("%s: %s\n", m, modes[k].second);
        row("  the frame that saves", Median(results[k].save));
        row("  of it, handing the record to the store", Median(results[k].hand));
        row("  the level end's other frames", Median(results[k].other));
    }
    if (chosen("worker") && chosen("memory")) {
        const double worker = Median(results[0].save), memory = Median(results[1].save);
        std::printf("saving to the file adds %.4f ms to the frame that saves (worker - memory, %.2fx)\n",
                    worker - memory, memory > 0 ? worker / memory : 0);
    }
    return 0;
}
