// Random fingers for tests: seeded taps, bursts, long presses, drags, swipes,
// two-finger pinches, cancelled touches and several fingers at once, pushed
// into the engine's input as a touch screen pushes them. It waits now and
// then, so that the built-in player (--autoplay) can play at the same time.
#pragma once

#include <cstdint>

#include "engine/engine.h"

namespace game {

void InstallMonkey(eng::Engine& engine, uint64_t seed);

}  // namespace game
