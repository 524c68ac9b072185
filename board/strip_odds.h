// How promising a strip is: the ways a new symbol in one of its three cells
// could complete a run with the tiles around it. The built-in player picks
// among the best strips; the idle hint shows one.
#pragma once

#include <utility>
#include <vector>

namespace game {

// Chances of the strip of row `r` from column `first` to `first + 2`, on
// GridGen::grid (0 where a cell is missing).
int StripChances(int r, int first);
// Every strip of the best score, as (row, middle column), row by row, left
// to right; empty unless the board has at least three columns.
std::vector<std::pair<int, int>> BestStrips();
// Whether every cell of GridGen::grid holds a tile.
bool BoardFull();

}  // namespace game
