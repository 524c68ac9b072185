// A stand-in level for measuring the renderer on its own: the level's
// background, frame, 8 x 8 tiles that clear and fall in endless cascades,
// reel strips clipped by the "Masker" material, coins, bursts, particles,
// world text and UI labels.
#pragma once

#include "engine/engine.h"

namespace bench {

inline constexpr const char* kCascadeScene = "bench_cascade";
void RegisterBenchScene(eng::Engine& e);

}  // namespace bench
