// One autoplayed level, as the balancing simulator measures it: the real
// level scene, the built-in player giving input as a finger would.
#pragma once

#include <cstdint>

#include "scenes/game.h"

namespace game::balance {

struct LevelRun {
    bool ended = false;  // the level reached its end within the time allowed
    bool won = false;
    int medal = 0;  // 0 none, 1 bronze, 2 silver, 3 gold
    int score = 0;
    int paidSpins = 0;   // spins that cost credits
    int bonusGames = 0;  // wheel, treasure hunt and dice games played
    double seconds = 0;  // game time from the level's start to its end
};

// Plays level `level` with `seed` until it ends (or `limitSeconds` of game
// time pass). `assetRoot` as the program uses it (empty: the default).
LevelRun PlayOneLevel(int level, uint64_t seed, AutoPlayer player, const char* assetRoot, double limitSeconds = 1800);

}  // namespace game::balance
