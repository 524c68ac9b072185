// What the game folders share of the board and the turn: the twelve tile
// kinds, the class-wide grid with its size and origin, the chosen strip, and
// the flags through which the reels, the board, the bonus games and the score
// tracker hand a turn to one another. The components that own this state
// (GridGen, Selector, Spinner) carry it as a base, so `GridGen::grid` and
// `spinner->canselect` read as before; a folder lower in the layers (README,
// "Working on the code") reaches it here, without the owner's header.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace game {

// The twelve tile kinds: symbol every three kinds, mark by kind modulo 3.
inline const char* KindSymbol(int kind) {
    static const char* const kSymbols[] = {"seven", "bar", "bell", "gem"};
    return kSymbols[(kind / 3) % 4];
}
inline const char* KindMark(int kind) {
    static const char* const kMarks[] = {"spin", "treasure", "dice"};
    return kMarks[kind % 3];
}
// A kind drawn by the weights; with equal weights one uniform draw over the
// twelve kinds, as a board with no weights set makes.
inline int DrawKind(eng::Random& random, const std::array<int, 12>& weights) {
    int sum = 0;
    for (int w : weights) sum += w;
    if (sum <= 0) return random.RangeInt(0, 12);
    int x = random.RangeInt(0, sum);
    for (int k = 0; k < 12; ++k) {
        x -= weights[static_cast<size_t>(k)];
        if (x < 0) return k;
    }
    return 11;
}

// The board, class-wide (GridGen's): shared with components that hold no
// reference to the board.
struct BoardGrid {
    static inline float gridstartxother = 0;  // x of column 0 once the board is in place
    static inline float gridstartyother = 0;  // y of row 0 once the board is in place
    static inline int sizexother = 0;
    static inline int sizeyother = 0;
    static inline std::vector<std::vector<eng::GameObject*>> grid;  // grid[row][column], row 0 at the top
};

// The chosen strip, left to right, class-wide (Selector's).
struct ChosenStrip {
    static inline int selectedxindex1 = 0, selectedyindex1 = 0;
    static inline int selectedxindex2 = 0, selectedyindex2 = 0;
    static inline int selectedxindex3 = 0, selectedyindex3 = 0;
};

// The turn flags of the reel controller (Spinner), found on the reel set as
// `Get<SpinFlags>()` by the board, the dice board and the score tracker.
struct SpinFlags {
    bool pressedmatchcount = false;  // a spin was pressed, its first pass has not run
    bool canselect = false;          // tile taps choose a strip
    bool freespin = false;           // presses cost no credits
};

// The bonus hand-off of the board controller (GridGen), found on the board
// as `Get<BonusHandOff>()` by the bonus games.
struct BonusHandOff {
    bool bonusplay = false;  // a bonus game has the control
    std::string bonustype;   // "spin", "treasure" or "dice"
};

}  // namespace game
