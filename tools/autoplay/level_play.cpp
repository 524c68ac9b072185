// The built-in player's level: it taps a tile to choose the strip most likely
// to make a run when respun, then presses the spin button.
#include <vector>

#include "autoplay_parts.h"
#include "board/grid_gen.h"
#include "board/strip_odds.h"
#include "reels/spinner.h"

namespace game::autoplay {

namespace {

// What the player remembers between frames of one level scene.
struct Memory {
    const eng::Engine* engine = nullptr;
    long long sceneLoad = -1, frame = 0;
    bool chose = false;  // a strip was chosen since the last spin
};

// A tile under a button of the screen (a large board reaches under the top
// bar) cannot be tapped: the button would take the finger.
bool Covered(eng::Engine& e, const eng::GameObject& tile) {
    return e.ButtonAt(e.WorldToScreen(tile.position())) != nullptr;
}

// A tile of a random strip (not of the outer columns), or null.
eng::GameObject* AnyTile(eng::Engine& e, const std::vector<std::vector<eng::GameObject*>>& g) {
    const int rows = static_cast<int>(g.size()), cols = static_cast<int>(g[0].size());
    const int r = e.random().RangeInt(0, rows), c = e.random().RangeInt(1, cols - 1);  // in this order
    eng::GameObject* t = g[static_cast<size_t>(r)][static_cast<size_t>(c)];
    return t && !t->IsDestroyed() && !Covered(e, *t) ? t : nullptr;
}

eng::GameObject* ChooseTile(eng::Engine& e) {
    auto& g = GridGen::grid;
    if (g.empty() || g[0].size() < 3) return nullptr;
    if (!BoardFull() || RandomStrips(e)) return AnyTile(e, g);
    // The strips most likely to make a run (the idle hint scores them the same way).
    std::vector<std::pair<int, int>> best = BestStrips();
    std::erase_if(best, [&](std::pair<int, int> rc) { return Covered(e, *g[rc.first][rc.second]); });
    if (best.empty()) return AnyTile(e, g);
    auto [r, c] = best[static_cast<size_t>(e.random().RangeInt(0, static_cast<int>(best.size())))];
    return g[r][c];
}

}  // namespace

bool PlayLevel(eng::Engine& e, const Sight& seen) {
    static Memory memory;
    auto* board = seen.board;
    auto* spinner = seen.spinner;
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
