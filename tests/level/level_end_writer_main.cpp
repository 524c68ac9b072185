// level_end_writer <store path> <rounds>: plays level ends of the real level
// scene on a progress file, frame by frame, until killed (<rounds> = 0,
// saying on standard output how many frames it has played) or after <rounds>
// of them. Round k completes level k (see
// level_end_writer_values.h), continuing from the level the file has unlocked.
// Exits 3 if the store logs anything.
#include "board/grid_gen.h"
#include "engine/engine.h"
#include "level/level_end_writer_values.h"
#include "reels/spinner.h"
#include "scenes/game.h"
#include "scoring/score_tracker.h"
#include "support/writer_child.h"

int main(int argc, char** argv) {
    auto w = test_support::StartWriter(argc, argv, "level_end_writer");
    if (w.exit) return w.exit;
    eng::Store* store = w.store.get();
    const int rounds = w.rounds;

    constexpr float kStep = 1.f / 60;
    eng::Engine e(eng::EngineOptions{.seed = 7, .width = 576, .height = 1024});
    e.SetStore(store);
    game::Register(e);
    long frames = 0;
    auto step = [&] {
        e.Step(kStep);
        test_support::CountDone(w, ++frames);
    };
    for (int done = 0; rounds == 0 || done < rounds; ++done) {
        const int level = store->HasKey("unlocked_level") ? store->GetInt("unlocked_level") : 1;
        e.LoadSceneNow("casino_level_1");
        auto* g = e.scene().FindComponent<game::GridGen>();
        auto* spinner = e.scene().FindComponent<game::Spinner>();
        auto* tracker = e.scene().FindComponent<game::ScoreTracker>();
        for (int i = 0; i < 600 && !(spinner->canselect && g->thebutton->interactable); ++i) step();
        const level_end_writer::Thresholds t{tracker->targetscore, tracker->secondscore, tracker->thirdscore};
        g->levelnumber = level;
        tracker->won = level_end_writer::Score(level, t);
        tracker->credtracker = 0;
        g->StartRoutine(g->EndGame());
        for (int i = 0; i < 5 * 60; ++i) step();
        if (test_support::g_writerLogged) return 3;
    }
    store->Flush();
    return 0;
}
