#include "board/strip_odds.h"

#include <string>

#include "board/grid_gen.h"
#include "board/slot_tracker.h"

namespace game {

namespace {

const std::string* Symbol(int r, int c) {
    const auto& g = GridGen::grid;
    if (r < 0 || r >= static_cast<int>(g.size()) || c < 0 || c >= static_cast<int>(g[r].size()) || !g[r][c])
        return nullptr;
    return &g[r][c]->Get<SlotTracker>()->firstsymbol;
}

bool Same(int r1, int c1, int r2, int c2) {
    auto *a = Symbol(r1, c1), *b = Symbol(r2, c2);
    return a && b && *a == *b;
}

// How many ways a new symbol in cell (r, c) of the strip [first, first + 2]
// could complete a run with tiles outside the strip.
int Chances(int r, int c, int first) {
    int n = 0;
    n += Same(r - 1, c, r - 2, c);  // two above
    n += Same(r + 1, c, r + 2, c);  // two below
    n += Same(r - 1, c, r + 1, c);  // one each side
    if (c == first) n += Same(r, c - 1, r, c - 2);
    if (c == first + 2) n += Same(r, c + 1, r, c + 2);
    return n;
}

}  // namespace

int StripChances(int r, int first) {
    return Chances(r, first, first) + Chances(r, first + 1, first) + Chances(r, first + 2, first);
}

std::vector<std::pair<int, int>> BestStrips() {
    std::vector<std::pair<int, int>> best;
    auto& g = GridGen::grid;
    int rows = static_cast<int>(g.size());
    if (rows == 0) return best;
    int cols = static_cast<int>(g[0].size());
    int bestScore = -1;
    for (int r = 0; r < rows; ++r)
        for (int first = 0; first + 2 < cols; ++first) {
            int score = StripChances(r, first);
            if (score > bestScore) best.clear(), bestScore = score;
            if (score == bestScore) best.push_back({r, first + 1});
        }
    return best;
}

bool BoardFull() {
    for (auto& row : GridGen::grid)
        for (auto* t : row)
            if (!t || t->IsDestroyed()) return false;
    return !GridGen::grid.empty();
}

}  // namespace game
