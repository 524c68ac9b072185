// The game as the program sees it: its scenes and its built-in player.
#pragma once

#include "engine/engine.h"

namespace game {

inline constexpr const char* kFirstScene = "Title";

// Registers every scene and resource template of the game.
void Register(eng::Engine& e);

// The built-in player: drives the game through the same input a person gives.
// `Random` taps a random strip instead of the most promising one (the
// balancing simulator's yardstick for how much skill matters).
enum class AutoPlayer { Best, Random };
void InstallAutoplay(eng::Engine& e, AutoPlayer player = AutoPlayer::Best);

}  // namespace game
