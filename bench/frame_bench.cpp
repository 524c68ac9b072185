// Frame time of the level (update + draw + swap) in a real window on this
// machine's GL, during cascades. Prints median and 99th percentile.
//
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/frame_bench [--size 1080x1920]
//       [--scene casino_level_1 | --synthetic] [--seconds 60] [--seed 3] [--screenshot PNG]
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_scene.h"
#include "engine/engine.h"
#include "game.h"
#include "game_window.h"

int main(int argc, char** argv) {
    std::string scene = "casino_level_1";
    int w = 1080, h = 1920;
    double seconds = 60;
    unsigned long long seed = 3;
    bool synthetic = false;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps the loop's own index, so a value is not parsed again as an option. A missing value
        // exits with 2, like the other usage errors; a window that fails to open returns 1.
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "frame_bench: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--scene") scene = next();
        else if (a == "--synthetic") synthetic = true;
        else if (a == "--screenshot") shot = next();
        else if (a == "--seconds") seconds = std::atof(next());
        else if (a == "--seed") seed = std::strtoull(next(), nullptr, 10);
        else if (a == "--size") {
            if (std::sscanf(next(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64) {
                std::fprintf(stderr, "frame_bench: --size needs WIDTHxHEIGHT\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "frame_bench: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    // The caller's own setting wins. The default has to be in place before the asset root is
    // looked up below.
    if (!std::getenv("REELMATCH_ASSETS")) setenv("REELMATCH_ASSETS", REELMATCH_SOURCE_DIR "/assets", 0);

    eng::EngineOptions eo;
    eo.seed = seed;
    eo.width = w;
    eo.height = h;
    eng::Engine e(eo);
    e.assets().SetRoot(eng::FindAssetRoot(argv[0]));
    game::Register(e);
    bench::RegisterBenchScene(e);
    // Overrides --scene, whichever order the two were given in.
    if (synthetic) scene = bench::kCascadeScene;
    // Checked after both registrations, as either may supply the scene.
    if (!e.HasScene(scene)) {
        std::fprintf(stderr, "frame_bench: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    bool real = !synthetic;
    // The real level needs a player to spin; the synthetic one moves by itself.
    if (real) game::InstallAutoplay(e);

    app::GameWindow win;
    app::WindowConfig c;
    c.width = w;
    c.height = h;
    // With vsync on, the swap would wait for the display and the times would show its refresh rate
    // instead of the work.
    c.vsync = false;
    // A bench window may never get focus, for instance under a bare X server, and must keep
    // running.
    c.pauseWhenUnfocused = false;
    c.title = "Reelmatch frame bench";
    std::string error;
    if (!win.Open(c, e.assets().root(), error)) {
        std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
        return 1;
    }
    win.renderer().SetSkipUnchanged(false);  // every frame is drawn: the cost of a moving board
    e.LoadSceneNow(scene);

    using Clock = std::chrono::steady_clock;
    std::vector<double> cascade, all;
    bool inCascade = false;
    size_t seen = 0;
    // Seconds of game time, not wall time: 60 gives 3600 steps of 1/60 s, however long they take
    // to draw.
    long long frames = static_cast<long long>(seconds * 60);
    for (long long f = 0; f < frames; ++f) {
        auto t0 = Clock::now();
        // Closing the window ends the run early; the figures so far are still printed.
        if (!win.Pump(e)) break;
        e.SetScreenSize(win.drawableWidth(), win.drawableHeight());
        e.Step(1.f / 60);
        win.Draw(e);
        SDL_GL_SwapWindow(win.sdl());
        // Waits until GL has finished the frame, so the time covers the rendering and not just
        // handing over the commands.
        glFinish();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const auto& lines = e.log().lines();
        // A log shorter than what was already read has been cut or cleared, so reading starts
        // again from its first line.
        if (lines.size() < seen) seen = 0;
        // Runs after the step, so the frame that logs a match already counts as cascade, and the
        // one that returns control no longer does.
        for (; seen < lines.size(); ++seen) {
            if (lines[seen] == "Matches found") inCascade = true;
            if (lines[seen] == "No matches found return control") inCascade = false;
        }
        if (f >= 30) {  // past loading
            all.push_back(ms);
            // The synthetic scene never stops moving, so all its frames past loading count.
            if (inCascade || !real) cascade.push_back(ms);
        }
    }
    std::string why;
    if (!shot.empty() && !win.SavePng(shot, why))
        std::fprintf(stderr, "frame_bench: cannot write %s: %s\n", shot.c_str(), why.c_str());
    // Takes its own copy, because sorting would otherwise disturb the caller's frame order.
    auto report = [&](const char* what, std::vector<double> v) {
        if (v.empty()) return;
        std::sort(v.begin(), v.end());
        auto at = [&](double q) {
            // Nearest rank, with no interpolation. A full 60 s run keeps 3600 - 30 = 3570 frames:
            // the median is index 1785 (1784.5 rounded up), p99 index 3533.
            return v[std::min(v.size() - 1, static_cast<size_t>(std::lround(q * (v.size() - 1))))];
        };
        double sum = 0;
        for (double x : v) sum += x;
        std::printf("%-22s frames %6zu  median %6.2f ms  p99 %6.2f ms  mean %6.2f ms  max %6.2f ms\n", what, v.size(),
                    at(0.5), at(0.99), sum / v.size(), v.back());
    };
    // Covers only the last frame drawn, unlike the times below.
    auto st = win.renderer().stats();
    std::printf("scene %s at %dx%d on %s\n", scene.c_str(), win.drawableWidth(), win.drawableHeight(),
                win.glDescription().c_str());
    std::printf("last frame: %d draw calls, %d quads, %d atlas pages, %.1f MB of textures\n", st.drawCalls, st.quads,
                st.pages, st.textureBytes / 1048576.0);
    // Without a single cascade frame there is nothing to rank, so a note takes the place of that
    // row and the row for all frames still follows.
    if (real && cascade.empty())
        std::printf("no cascade seen in %.0f s of play (the level logs no \"Matches found\"); all frames:\n", seconds);
    else report(real ? "during cascades" : "synthetic cascade", cascade);
    report("all frames", all);
    return 0;
}
