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
    // The strips most likely to make a run (the idle hint scores them the same way).
    std::vector<std::pair<int, int>> best = BestStrips();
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
