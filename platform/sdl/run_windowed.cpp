// The program's desktop front end: a window, sound, and the game stepped
// with the real frame time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app.h"
#include "audio_al/al_audio.h"
#include "game_window.h"

namespace app {

namespace {
eng::Engine* g_engine = nullptr;
void EngineLog(const std::string& line) {
    if (g_engine) g_engine->log().Write(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000ll + ts.tv_nsec;
}
}  // namespace

bool HaveWindow() { return true; }

int RunWindowed(eng::Engine& e, const Options& o, const std::function<void()>& prepare) {
    WindowConfig c;
    c.width = o.width;
    c.height = o.height;
    // The built-in player is no person who looks away: it plays on when the
    // window loses focus (minimising still pauses).
    c.pauseWhenUnfocused = !o.autoplay;
    GameWindow w;
    std::string error;
    w.StartEvents(error);  // a failure comes back from OpenWindow below
    // While this thread opens the window (SDL and the GL driver take most of
    // the time to the first picture), one other loads the GL driver's
    // library and another readies the game: the store, the first scene and
    // one step of it (its Start calls run and hide what starts hidden, as
    // they do before anything is drawn), and its pictures start decoding.
    // Nothing here touches the engine until it is done.
    std::thread driver(LoadGlDriverEarly);
    std::thread setup([&] {
        prepare();
        e.SetScreenSize(o.width, o.height);
        e.input().coalesceMoves = true;
        e.Step(1.f / 60);
        w.renderer().Prefetch(e, e.assets().root());
    });
    bool opened = w.OpenWindow(c, error);
    setup.join();
    driver.join();
    if (!opened || !w.StartRenderer(e.assets().root(), error)) {
        std::fprintf(stderr, "reelmatch: %s; running headless\n", error.c_str());
        return RunHeadless(e, o);
    }
    g_engine = &e;
    e.log().Write("WINDOW: " + std::to_string(w.drawableWidth()) + "x" + std::to_string(w.drawableHeight()) + " " +
                  w.glDescription());
    // The sound device opens right after the first picture is up (opening it
    // can take a while); REELMATCH_NO_AUDIO=1 leaves it alone (measurements, CI).
    std::unique_ptr<eng::AudioDevice> audio;
    bool wantAudio = !std::getenv("REELMATCH_NO_AUDIO");
    bool reportFirst = std::getenv("REELMATCH_REPORT_FIRST_FRAME") != nullptr;
    bool first = true, wasPaused = false;
    bool stats = std::getenv("REELMATCH_RENDER_STATS") != nullptr;
    // REELMATCH_FIXED_STEP=1: 1/60 s steps whatever the frame took, so a
    // windowed run replays a headless one (screenshots of given moments).
    bool fixedStep = std::getenv("REELMATCH_FIXED_STEP") != nullptr;
    long long trimmedLoad = -1;
    int sinceLoad = 0;

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int rc = 0;
    while (w.Pump(e)) {
        if (w.paused()) {
            if (!wasPaused) PauseAllAudio(audio.get(), true);
            wasPaused = true;
            w.WaitWhilePaused();
            last = Clock::now();
            continue;
        }
        if (wasPaused) PauseAllAudio(audio.get(), false);
        wasPaused = false;

        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        if (fixedStep) dt = 1.f / 60;  // frame for frame what a headless run does
        last = now;
        e.SetScreenSize(w.drawableWidth(), w.drawableHeight());
        if (!first) e.Step(dt);
        bool drew = w.Draw(e);
        w.Present(drew);
        if (first && reportFirst) {
            std::printf("first-frame-ns %lld\n", MonotonicNs());
            std::fflush(stdout);
        }
        if (first && wantAudio) {
            audio = MakeOpenAlAudio(e.assets().root(), EngineLog);
            // The first scene was built before there was a device: the loops
            // it plays (the music) go on on the real one.
            e.SetAudio(audio.get());
        }
        first = false;
#if defined(__GLIBC__)
        // Loading a scene (pictures, shader compiles) leaves freed memory in
        // the heap; give it back once the scene has settled.
        if (e.sceneLoads() != trimmedLoad && ++sinceLoad >= 90) {
            malloc_trim(0);
            trimmedLoad = e.sceneLoads();
            sinceLoad = 0;
        }
#endif
        if (stats && e.frame() % 300 == 0) {
            auto st = w.renderer().stats();
            std::fprintf(stderr, "render: %d draw calls, %d quads, %d pages, %.1f MB of textures, %.0f%% redrawn\n",
                         st.drawCalls, st.quads, st.pages, st.textureBytes / 1048576.0, st.redrawn * 100);
        }
        if (o.seconds >= 0 && e.time() + 1e-6 >= o.seconds) break;
        if (e.quitRequested()) break;
    }
    if (!o.screenshot.empty()) {
        std::string why;
        if (w.SavePng(o.screenshot, why)) {
            std::fprintf(stderr, "reelmatch: saved %s (%dx%d)\n", o.screenshot.c_str(), w.drawableWidth(),
                         w.drawableHeight());
        } else {
            std::fprintf(stderr, "reelmatch: could not save the screenshot to %s: %s\n", o.screenshot.c_str(),
                         why.c_str());
            rc = 1;
        }
    }
    e.SetAudio(nullptr);
    g_engine = nullptr;
    return rc;
}

}  // namespace app
