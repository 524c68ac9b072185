// The built-in player's level: it taps a tile to choose the strip most likely
// to make a run when respun, then presses the spin button.
#include <vector>

#include "autoplay_parts.h"
#include "board/grid_gen.h"
#include "board/slot_tracker.h"
#include "reels/spinner.h"

namespace game::autoplay {

namespace {

// What the player remembers between frames of one level scene.
struct Memory {
    const eng::Engine* engine = nullptr;
    long long sceneLoad = -1, frame = 0;
    bool chose = false;  // a strip was chosen since the last spin
};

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

bool BoardFull() {
    for (auto& row : GridGen::grid)
        for (auto* t : row)
            if (!t || t->IsDestroyed()) return false;
    return !GridGen::grid.empty();
}

eng::GameObject* ChooseTile(eng::Engine& e) {
    auto& g = GridGen::grid;
    int rows = static_cast<int>(g.size());
    if (rows == 0) return nullptr;
    int cols = static_cast<int>(g[0].size());
    if (cols < 3) return nullptr;
    if (!BoardFull() || RandomStrips(e)) {
        auto* t = g[e.random().RangeInt(0, rows)][e.random().RangeInt(1, cols - 1)];
        return t && !t->IsDestroyed() ? t : nullptr;
    }
    std::vector<std::pair<int, int>> best;
    int bestScore = -1;
    for (int r = 0; r < rows; ++r)
        for (int first = 0; first + 2 < cols; ++first) {
            int score = Chances(r, first, first) + Chances(r, first + 1, first) + Chances(r, first + 2, first);
            if (score > bestScore) best.clear(), bestScore = score;
            if (score == bestScore) best.push_back({r, first + 1});
        }
    auto [r, c] = best[static_cast<size_t>(e.random().RangeInt(0, static_cast<int>(best.size())))];
    return g[r][c];
}

}  // namespace

bool PlayLevel(eng::Engine& e) {
    static Memory memory;
    auto* board = e.scene().FindComponent<GridGen>();
    auto* spinner = e.scene().FindComponent<Spinner>();
    if (!board || !spinner || board->bonusplay) return false;
    // A new scene, or another engine at the same address.
    if (memory.engine != &e || memory.sceneLoad != e.sceneLoads() || e.frame() < memory.frame)
        memory = Memory{&e, e.sceneLoads(), e.frame(), false};
    memory.frame = e.frame();

    if (spinner->canselect && !memory.chose) {
        if (auto* tile = ChooseTile(e)) {
            TapWorld(e, *tile);
            memory.chose = true;
            return true;
        }
    }
    if (board->thebutton && board->thebutton->interactable && memory.chose) {
        TapUi(e, board->thebutton->gameObject());
        memory.chose = false;
        return true;
    }
    return false;
}

}  // namespace game::autoplay
