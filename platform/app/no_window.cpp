// Front end for builds without a window library: says so and runs headless.
#include <cstdio>

#include "app.h"

namespace app {

bool HaveWindow() { return false; }

int RunWindowed(eng::Engine& e, const Options& o, const std::function<void()>& prepare) {
    prepare();
    std::fprintf(stderr, "reelmatch: this build has no window support; running headless\n");
    return RunHeadless(e, o);
}

}  // namespace app
