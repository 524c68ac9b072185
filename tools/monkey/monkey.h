// Random fingers for tests: seeded taps, bursts, long presses, drags, swipes,
// two-finger pinches, cancelled touches and several fingers at once, pushed
// into the engine's input as a touch screen pushes them, and now and then
// the back key (Escape) or the full-screen key (F11), as a keyboard presses
// them. It waits between gestures, so that the built-in player (--autoplay)
// can play at the same time, and does not keep a menu open for long.
#pragma once

#include <cstdint>

#include "engine/engine.h"

namespace game {

void InstallMonkey(eng::Engine& engine, uint64_t seed);

}  // namespace game
