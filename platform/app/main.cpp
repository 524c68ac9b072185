// reelmatch: the program. Parses the command line, opens the store, builds
// the game's scenes and hands the engine to a front end.
#include <chrono>
#include <cstdio>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app.h"
#include "balance.h"
#include "engine/engine.h"
#include "game.h"
#include "stop_signals.h"
#include "tools/monkey/monkey.h"

namespace {
eng::Log* g_log = nullptr;
void EngineLog(const std::string& line) {
    if (g_log) g_log->Write(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}
}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // glibc gives each new thread a heap of its own (up to 8 per core); the
    // setup, decoding and driver threads would each keep megabytes that the
    // others cannot use. Two heaps are plenty for this program's threads.
    mallopt(M_ARENA_MAX, 2);
#endif
    std::string error;
    auto parsed = app::Parse(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "reelmatch: %s\n\n%s", error.c_str(), app::Usage());
        return 2;
    }
    app::Options o = *parsed;
    if (o.help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    std::string storePath = o.store.empty() ? app::DefaultStorePath() : o.store;

    if (o.dumpStore) {
        // Read-only: no folder or file is made and a damaged file stays where
        // it is; what can be read from it is printed and the exit status is 1.
        bool damaged = false;
        auto store = eng::ReadSqliteStore(
            storePath, [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); }, &damaged);
        for (auto& [k, v] : store->Dump()) std::printf("%s = %s\n", k.c_str(), v.c_str());
        return damaged ? 1 : 0;
    }

    if (o.balance) return app::RunBalance(o, eng::FindAssetRoot(argv[0]));

    eng::EngineOptions eo;
    eo.seed = o.seedGiven ? o.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    eo.width = o.width;
    eo.height = o.height;
    eng::Engine engine(eo);
    engine.log().echo = o.log;
    // The log goes out line by line, for whoever reads it as it comes.
    if (o.log) std::setvbuf(stdout, nullptr, _IOLBF, 0);
    g_log = &engine.log();

    engine.assets().SetLog(EngineLog);
    engine.assets().SetRoot(eng::FindAssetRoot(argv[0]));

    game::Register(engine);
    std::string first = o.scene.empty() ? game::kFirstScene : o.scene;
    if (!engine.HasScene(first)) {
        std::fprintf(stderr, "reelmatch: no scene named '%s'\n", app::Shown(first).c_str());
        return 2;
    }
    if (o.autoplay) game::InstallAutoplay(engine);
    if (o.monkeyGiven) game::InstallMonkey(engine, o.monkey);

    // Opening the store (a durable write proves it writable) and building
    // the first scene: in a window this overlaps opening the window.
    std::unique_ptr<eng::Store> store;
    auto prepare = [&] {
        store = eng::MakeSqliteStore(storePath, EngineLog);
        engine.SetStore(store.get());
        engine.LoadSceneNow(first);
    };
    int rc;
    if (o.headless) {
        app::CatchStopSignals();  // also while the store opens and the first scene builds
        prepare();
        rc = app::RunHeadless(engine, o);
    } else {
        rc = app::RunWindowed(engine, o, prepare);
    }
    g_log = nullptr;
    if (app::StopSignal()) {
        if (store) store->Flush();  // the progress queued before the signal
        app::EndByStopSignal();
    }
    return rc;
}
