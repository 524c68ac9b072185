/*
 * Steps one level in an engine of its own until a log line ends it, time runs out or the engine
 * asks to quit. Log lines give the outcome and bonus games; the score tracker, polled after each
 * step, gives credits and score.
 */
#include "level_run.h"

#include "progression/level_data.h"
#include "scoring/score_tracker.h"

namespace game::balance {

LevelRun PlayOneLevel(int level, uint64_t seed, AutoPlayer player, const char* assetRoot, double limitSeconds) {
    LevelRun r;
    eng::Engine e(eng::EngineOptions{.seed = seed});
    if (assetRoot && *assetRoot) e.assets().SetRoot(assetRoot);
    Register(e);
    InstallAutoplay(e, player);
    const std::string scene = LevelSceneName(level);
    if (!e.HasScene(scene)) return r;
    bool ended = false;
    e.log().listeners.push_back([&](const std::string& line) {
        // The board writes this line as each bonus game opens.
        if (line.rfind("we should get here for ", 0) == 0) ++r.bonusGames;
        if (line == "Level Completed" || line == "Level Failed") {
            ended = true;
            r.won = line == "Level Completed";
        }
    });
    e.LoadSceneNow(scene);
    ScoreTracker* tracker = nullptr;
    int credits = -1;
    constexpr float step = 1.f / 60;
    while (!ended && e.time() < limitSeconds && !e.quitRequested()) {
        e.Step(step);
        if (!tracker) tracker = e.scene().FindComponent<ScoreTracker>();
        if (tracker) {
            // A drop in credits between two steps counts as one paid spin, whatever its size; the
            // first reading only sets the baseline, as credits starts at -1.
            if (credits >= 0 && tracker->credtracker < credits) ++r.paidSpins;
            credits = tracker->credtracker;
        }
    }
    r.ended = ended;
    r.seconds = e.time();
    if (tracker) {
        r.score = tracker->won;
        const float won = static_cast<float>(tracker->won);
        // A win earns at least bronze: with secondscore 200 and thirdscore 300, 150 gives 1, 200
        // gives 2 and 300 gives 3.
        if (r.won) r.medal = won >= tracker->thirdscore ? 3 : won >= tracker->secondscore ? 2 : 1;
    }
    return r;
}

}  // namespace game::balance
