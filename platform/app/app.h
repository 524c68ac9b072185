// What a front end (headless loop, desktop window, browser) needs to run the game.
#pragma once

#include "engine/engine.h"
#include "options.h"

namespace app {

// Runs fixed 1/60 s steps until the run's seconds are over.
int RunHeadless(eng::Engine& e, const Options& o);

// Opens a window and runs the game in it (the desktop front end).
int RunWindowed(eng::Engine& e, const Options& o);
bool HaveWindow();

}  // namespace app
