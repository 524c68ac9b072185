#include "board/strip_odds.h"

#include <string>
#include <vector>

#include "board/grid_gen.h"
#include "board/slot_tracker.h"

namespace game {

namespace {

// The symbol of each cell of GridGen::grid, read once for a whole scoring of
// strips (each cell is compared up to a dozen times); null where a cell is
// missing.
class Symbols {
public:
    Symbols() {
        const auto& g = GridGen::grid;
        for (const auto& row : g) {
            rowStart_.push_back(cells_.size());
            for (const eng::GameObject* t : row) {
                const SlotTracker* rec = t ? t->Get<SlotTracker>() : nullptr;
                cells_.push_back(rec ? &rec->firstsymbol : nullptr);
            }
        }
        rowStart_.push_back(cells_.size());
    }

    const std::string* At(int r, int c) const {
        if (r < 0 || r + 1 >= static_cast<int>(rowStart_.size()) || c < 0) return nullptr;
        const size_t at = rowStart_[static_cast<size_t>(r)] + static_cast<size_t>(c);
        return at < rowStart_[static_cast<size_t>(r) + 1] ? cells_[at] : nullptr;
    }

    bool Same(int r1, int c1, int r2, int c2) const {
        auto *a = At(r1, c1), *b = At(r2, c2);
        return a && b && *a == *b;
    }

    // How many ways a new symbol in cell (r, c) of the strip [first, first + 2]
    // could complete a run with tiles outside the strip.
    int Chances(int r, int c, int first) const {
        int n = 0;
        n += Same(r - 1, c, r - 2, c);  // two above
        n += Same(r + 1, c, r + 2, c);  // two below
        n += Same(r - 1, c, r + 1, c);  // one each side
        if (c == first) n += Same(r, c - 1, r, c - 2);
        if (c == first + 2) n += Same(r, c + 1, r, c + 2);
        return n;
    }

    int Strip(int r, int first) const {
        return Chances(r, first, first) + Chances(r, first + 1, first) + Chances(r, first + 2, first);
    }

private:
    std::vector<const std::string*> cells_;
    std::vector<size_t> rowStart_;  // where each row begins in cells_, and the end
};

}  // namespace

int StripChances(int r, int first) { return Symbols().Strip(r, first); }

std::vector<std::pair<int, int>> BestStrips() {
    std::vector<std::pair<int, int>> best;
    auto& g = GridGen::grid;
    int rows = static_cast<int>(g.size());
    if (rows == 0) return best;
    int cols = static_cast<int>(g[0].size());
    const Symbols symbols;
    int bestScore = -1;
    for (int r = 0; r < rows; ++r)
        for (int first = 0; first + 2 < cols; ++first) {
            int score = symbols.Strip(r, first);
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
