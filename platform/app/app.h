// What a front end (headless loop, desktop window, browser) needs to run the game.
#pragma once

#include <functional>

#include "engine/engine.h"
#include "options.h"

namespace app {

// Runs fixed 1/60 s steps until the run's seconds are over.
int RunHeadless(eng::Engine& e, const Options& o);

// Opens a window and runs the game in it (the desktop front end).
// `prepare` (open the store, load the first scene) runs on a second thread
// while the window and its GL context open, and is done before the first
// picture; without a window it runs first and the game goes on headless.
int RunWindowed(eng::Engine& e, const Options& o, const std::function<void()>& prepare);
bool HaveWindow();

}  // namespace app
