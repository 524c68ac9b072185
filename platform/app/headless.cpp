#include <cstdio>

#include "app.h"
#include "stop_signals.h"

namespace app {

int RunHeadless(eng::Engine& e, const Options& o) {
    // Without --seconds a headless run still ends: an hour of game time.
    double limit = o.seconds >= 0 ? o.seconds : 3600;
    constexpr float step = 1.f / 60.f;
    CatchStopSignals();
    while (e.runTime() + step * 0.5 <= limit && !e.quitRequested() && !StopSignal()) e.Step(step);
    if (!o.screenshot.empty()) {
        std::fprintf(stderr, "reelmatch: --screenshot needs a window; nothing saved in headless mode\n");
        return 1;
    }
    return 0;
}

}  // namespace app
