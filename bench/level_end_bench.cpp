// level_end_bench [--rounds N] [--mode split|frame|worker|memory|all] [--dir DIR]
//
// What the level end costs the frame in which the record is saved. Each
// round plays the success of the real level scene (gold tier) on a fresh
// progress file in DIR (default: the system's temporary folder) and times
// every frame of the level end. Modes, side by side in one run:
//   split   every write its own commit, in the frame (as the level end saved before)
//   frame   the whole record as one commit, in the frame
//   worker  the whole record as one commit, on the store's writer thread (the game)
//   memory  no file at all: what the level end's frame costs without any saving
// Prints, per mode, the median wall time of the frame that saves the record,
// of the other frames of the level end, and their ratio. Count the fsyncs of
// one mode with: strace -f -c -e trace=fsync,fdatasync level_end_bench --mode M
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "board/grid_gen.h"
#include "engine/engine.h"
#include "reels/spinner.h"
#include "scenes/game.h"
#include "scoring/score_tracker.h"

namespace {

namespace fs = std::filesystem;

// Hands each write of a group to the store on its own: one commit per write.
class SplitWrites final : public eng::Store {
public:
    explicit SplitWrites(eng::Store& s) : s_(s) {}
    bool HasKey(const std::string& k) const override { return s_.HasKey(k); }
    bool HasInt(const std::string& k) const override { return s_.HasInt(k); }
    bool HasString(const std::string& k) const override { return s_.HasString(k); }
    int GetInt(const std::string& k) const override { return s_.GetInt(k); }
    std::string GetString(const std::string& k) const override { return s_.GetString(k); }
    void SetInt(const std::string& k, int v) override { s_.SetInt(k, v); }
    void SetString(const std::string& k, const std::string& v) override { s_.SetString(k, v); }
    void WriteAll(const std::vector<eng::StoreWrite>& writes) override {
        for (const auto& w : writes) s_.WriteAll({w});
    }
    void Flush() override { s_.Flush(); }
    std::vector<std::pair<std::string, std::string>> Dump() const override { return s_.Dump(); }

private:
    eng::Store& s_;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Result {
    double saveFrameMs, otherFrameMs;
};

Result Run(const std::string& mode, int rounds, const fs::path& dir) {
    std::vector<double> save, other;
    for (int r = 0; r < rounds; ++r) {
        const fs::path file = dir / ("level_end_bench_" + mode + ".db");
        fs::remove(file);
        auto store = mode == "memory" ? eng::MakeMemoryStore()
                                      : eng::MakeSqliteStore(file.string(), nullptr, {.background = mode == "worker"});
        SplitWrites split(*store);
        eng::Engine e(eng::EngineOptions{.seed = 7, .width = 576, .height = 1024});
        e.SetStore(mode == "split" ? static_cast<eng::Store*>(&split) : store.get());
        game::Register(e);
        e.LoadSceneNow("casino_level_1");
        auto* g = e.scene().FindComponent<game::GridGen>();
        auto* spinner = e.scene().FindComponent<game::Spinner>();
        auto* tracker = e.scene().FindComponent<game::ScoreTracker>();
        for (int i = 0; i < 600 && !(spinner->canselect && g->thebutton->interactable); ++i) e.Step(1.f / 60);
        tracker->won = static_cast<int>(tracker->thirdscore) + 1;
        tracker->credtracker = 0;
        using Clock = std::chrono::steady_clock;
        for (int i = 0; i < 5 * 60; ++i) {
            const bool saved = e.log().Contains("Level Completed");
            auto t0 = Clock::now();
            if (i == 0) g->StartRoutine(g->EndGame());  // the frame in which the level ends
            e.Step(1.f / 60);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            (!saved && e.log().Contains("Level Completed") ? save : other).push_back(ms);
        }
        store->Flush();
        store.reset();
        fs::remove(file);
    }
    return {Median(save), Median(other)};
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
    std::printf("%-8s %14s %15s %7s   (median of %d level ends, progress file in %s)\n", "mode", "save frame ms",
                "other frames ms", "ratio", rounds, dir.c_str());
    for (const std::string m : {"split", "frame", "worker", "memory"}) {
        if (mode != "all" && mode != m) continue;
        Result r = Run(m, rounds, dir);
        std::printf("%-8s %14.3f %15.3f %7.1f\n", m.c_str(), r.saveFrameMs, r.otherFrameMs,
                    r.otherFrameMs > 0 ? r.saveFrameMs / r.otherFrameMs : 0);
    }
    return 0;
}
