// level_end_bench [--rounds N] [--mode worker|memory|frame|split|all] [--dir DIR]
//
// What the level end costs the frames it falls in, beside the same frames
// without any file and beside ordinary frames of play. Each round plays the
// last spin of the real level scene on a fresh progress file in DIR (default:
// the system's temporary folder): the spin spends the last credits, the reels
// stop, the last pass ends the turn and the turn loop starts the level end
// (a success, gold tier), inside a frame as in the game. Every frame is
// timed, wall clock. Modes, each once per round, round after round (side by
// side in one run):
//   worker  the whole record as one commit, on the store's writer thread (the game)
//   memory  no file at all: the same frames without any saving
//   frame   the whole record as one commit, in the frame
//   split   every write its own commit, in the frame (as the level end saved once)
// and, per round, the built-in player plays the level for a minute of game
// time: the frames of play. Prints the median of the rounds: the frame that
// saves (the level end's first: "Level Completed", the record handed over,
// the success show set going), the record's hand-over to the store within it
// (the store's own part of that frame), the frame after it (the success
// screen's parts start), the level end's later frames, each also as a
// multiple of the mean frame of play; then the frames of play for scale
// (mean, 99th percentile, worst) and what the file adds to the frame that
// saves (worker against memory). Count the fsyncs of one mode with:
//   strace -f -c -e trace=fsync,fdatasync level_end_bench --mode M
// and the instructions of the frame that saves with:
//   valgrind --tool=callgrind --toggle-collect='*SaveFrame*' level_end_bench --rounds 1 --mode M
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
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
constexpr float kStep = 1.f / 60;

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

// The frames of one mode, per round; their medians over the rounds are printed.
struct Result {
    std::vector<double> save, hand, after, other;
};

// The frame in which the level ends and the record is saved, and the one
// after it: kept apart so that a profiler can collect each alone
// (callgrind --toggle-collect='*SaveFrame*'). GCC would fold the two into one
// function (the same code): noipa keeps them apart.
#if defined(__clang__)
#define LEVEL_END_BENCH_APART [[gnu::noinline]]
#else
#define LEVEL_END_BENCH_APART [[gnu::noipa]]
#endif
LEVEL_END_BENCH_APART void SaveFrame(eng::Engine& e) { e.Step(kStep); }
LEVEL_END_BENCH_APART void FrameAfterSave(eng::Engine& e) { e.Step(kStep); }

constexpr int kFramesLimit = 60 * 60;  // from the last spin to the level end, at most
constexpr int kFramesAfter = 5 * 60;   // of the level end, timed

// The level scene handed to the player, with one spin of credits left and a
// score in the gold tier; the spin is pressed.
struct LastSpin {
    explicit LastSpin(eng::Store& store) : e(eng::EngineOptions{.seed = 7, .width = 576, .height = 1024}) {
        e.SetStore(&store);
        game::Register(e);
        e.LoadSceneNow("casino_level_1");
        g = e.scene().FindComponent<game::GridGen>();
        auto* spinner = e.scene().FindComponent<game::Spinner>();
        auto* tracker = e.scene().FindComponent<game::ScoreTracker>();
        for (int i = 0; i < 600 && !(spinner->canselect && g->thebutton->interactable); ++i) e.Step(kStep);
        tracker->won = static_cast<int>(tracker->thirdscore) + 1;
        tracker->credtracker = tracker->bettracker;
        eng::Vec2 at, size;
        e.UiRectOf(g->thebutton->gameObject(), at, size);
        e.input().Tap(at);
    }
    bool Ended() { return e.log().Contains("Level Completed"); }
    eng::Engine e;
    game::GridGen* g = nullptr;
};

// How many frames after the spin is pressed the level ends (the same in every
// round and mode: the same seed, the same taps); -1 if it does not.
int FramesToTheEnd() {
    auto store = eng::MakeMemoryStore();
    LastSpin s(*store);
    for (int i = 0; i < kFramesLimit; ++i) {
        s.e.Step(kStep);
        if (s.Ended()) return i;
    }
    return -1;
}

// One level end in `mode`, its figures added to `out`; false if the level did
// not end in frame `endAt`.
bool Run(const std::string& mode, const fs::path& dir, int endAt, Result& out) {
    const fs::path file = dir / ("level_end_bench_" + mode + ".db");
    fs::remove(file);
    auto store = mode == "memory" ? eng::MakeMemoryStore()
                                  : eng::MakeSqliteStore(file.string(), nullptr, {.background = mode == "worker"});
    TimedWrites timed(*store, mode == "split");
    bool ended = false;
    {
        LastSpin s(timed);
        for (int i = 0; i < endAt; ++i) s.e.Step(kStep);
        std::vector<double> other;
        for (int i = 0; i <= kFramesAfter; ++i) {
            const double handBefore = timed.handMs;
            auto t0 = Clock::now();
            if (i == 0) SaveFrame(s.e);
            else if (i == 1) FrameAfterSave(s.e);
            else s.e.Step(kStep);
            const double ms = Ms(t0, Clock::now());
            if (i == 0) {
                ended = s.Ended();
                out.save.push_back(ms);
                out.hand.push_back(timed.handMs - handBefore);
            } else if (i == 1) {
                out.after.push_back(ms);
            } else {
                other.push_back(ms);
            }
        }
        out.other.push_back(Median(other));
    }
    store->Flush();
    store.reset();
    fs::remove(file);
    return ended;
}

// The wall time of every frame of play: the built-in player plays the level
// for a minute of game time, after its first frame (the deal).
std::vector<double> PlayFramesMs(uint64_t seed) {
    eng::Engine e(eng::EngineOptions{.seed = seed, .width = 576, .height = 1024});
    game::Register(e);
    game::InstallAutoplay(e);
    e.LoadSceneNow("casino_level_1");
    e.Step(kStep);
    constexpr size_t kFrames = size_t{60} * 60;
    std::vector<double> ms;
    ms.reserve(kFrames);
    for (size_t i = 0; i < kFrames; ++i) {
        auto t0 = Clock::now();
        e.Step(kStep);
        ms.push_back(Ms(t0, Clock::now()));
    }
    return ms;
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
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
                                                         {"memory", "no file: the same frames without any saving"},
                                                         {"frame", "one commit in the frame"},
                                                         {"split", "every write its own commit, in the frame"}};
    auto chosen = [&](const char* m) { return mode == "all" || mode == m; };
    const int endAt = FramesToTheEnd();
    if (endAt < 0) {
        std::fprintf(stderr, "level_end_bench: the level did not end after its last spin\n");
        return 1;
    }
    // Round by round, every mode and the play once each, so that they share the machine's moments.
    std::vector<double> playMean, playP99, playWorst;
    std::vector<Result> results(std::size(modes));
    for (int r = 0; r < rounds; ++r) {
        const std::vector<double> play = PlayFramesMs(static_cast<uint64_t>(r) + 1);
        playMean.push_back(std::accumulate(play.begin(), play.end(), 0.0) / static_cast<double>(play.size()));
        playP99.push_back(Quantile(play, 0.99));
        playWorst.push_back(*std::max_element(play.begin(), play.end()));
        for (size_t k = 0; k < std::size(modes); ++k) {
            if (!chosen(modes[k].first)) continue;
            if (!Run(modes[k].first, dir, endAt, results[k])) {
                std::fprintf(stderr, "level_end_bench: in mode %s the level did not end in frame %d after the spin\n",
                             modes[k].first, endAt + 1);
                return 1;
            }
        }
    }
    const double playMs = Median(playMean);
    std::printf("level 1's success after its last spin, median of %d rounds, wall ms per frame (progress file in %s)\n",
                rounds, dir.c_str());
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
        row("  the frame after it", Median(results[k].after));
        row("  the level end's later frames", Median(results[k].other));
    }
    std::printf("frames of play for scale: mean %.4f, 99th percentile %.4f, worst %.4f ms (medians of the rounds)\n",
                playMs, Median(playP99), Median(playWorst));
    if (chosen("worker")) {
        const double worker = Median(results[0].save);
        std::printf("the frame that saves (worker) is %.1fx the mean frame of play and %.2fx its 99th percentile\n",
                    playMs > 0 ? worker / playMs : 0, Median(playP99) > 0 ? worker / Median(playP99) : 0);
    }
    if (chosen("worker") && chosen("memory")) {
        const double worker = Median(results[0].save), memory = Median(results[1].save);
        std::printf("saving to the file adds %.4f ms to the frame that saves (worker - memory, %.2fx)\n",
                    worker - memory, memory > 0 ? worker / memory : 0);
    }
    return 0;
}
