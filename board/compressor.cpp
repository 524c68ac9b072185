// Gravity: the tiles of every column fall into the empty cells below them.
#include <algorithm>

#include "board/grid_gen.h"
#include "board/slot_tracker.h"

namespace game {

eng::Routine GridGen::Compressor() {
    Log("Compressing");
    compressed = 0;
    SetSpinButton(false);
    bool animated = startnomatches;
    std::shared_ptr<eng::Sequence> fall;  // the falls together (the hidden board being settled moves at once)
    if (animated) fall = eng::MakeSequence(gameObject());

    // The board keeps still while the hidden board is settled.
    eng::Affine world, toBoard;
    if (!animated) world = gameObject().WorldMatrix(), toBoard = world.Inverse();
    // Each empty cell, from the bottom up, takes the nearest tile above it.
    // The cells a search passed over stay empty (the tile it took leaves
    // one more), so the next search goes on from where this one stopped.
    for (int c = 0; c < sizex; ++c) {
        int above = sizey - 2;  // where the next search may start at the highest
        for (int i = sizey - 1; i >= 0; --i) {
            if (grid[i][c]) continue;
            int g = std::min(i - 1, above);
            while (g >= 0 && !grid[g][c]) --g;
            if (g < 0) break;  // nothing above any more
            eng::GameObject* tile = grid[g][c];
            Log(CellText("get grid at ", i, ':', c));
            grid[i][c] = tile;
            int d = i - g;
            if (!animated) {
                // position() and SetPosition(), with the board's matrices made once.
                eng::Vec3 p = tile->parent() == &gameObject() ? world.Apply(tile->localPosition) : tile->position();
                if (tile->parent() == &gameObject()) tile->localPosition = toBoard.Apply({p.x, p.y - d, 0});
                else tile->SetPosition({p.x, p.y - d, 0});
            }
            grid[g][c] = nullptr;
            tile->name = CellText("slot_", i, '_', c);
            tile->Get<SlotTracker>()->myindexyis = i;
            if (animated) fall->Join(eng::MoveBy(*tile, {0, static_cast<float>(-d), 0}, 0.3f));
            above = g - 1;
        }
    }

    if (animated) {
        co_await eng::TweenRef(fall);
        if (itemdrop) itemdrop->PlayOneShot(compdropsound);
    }
    compressed = 1;
    co_await StartRoutine(FillEmpty());
}

}  // namespace game
