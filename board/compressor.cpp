// Gravity: the tiles of every column fall into the empty cells below them.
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

    for (int c = 0; c < sizex; ++c)
        for (int i = sizey - 1; i >= 0; --i) {
            if (grid[i][c]) continue;
            for (int g = i - 1; g >= 0; --g) {
                eng::GameObject* tile = grid[g][c];
                if (!tile) continue;
                Log("get grid at " + std::to_string(i) + ":" + std::to_string(c));
                grid[i][c] = tile;
                int d = i - g;
                if (!animated) {
                    eng::Vec3 p = tile->position();
                    tile->SetPosition({p.x, p.y - d, 0});
                }
                grid[g][c] = nullptr;
                tile->name = "slot_" + std::to_string(i) + "_" + std::to_string(c);
                tile->Get<SlotTracker>()->myindexyis = i;
                if (animated) fall->Join(eng::MoveBy(*tile, {0, static_cast<float>(-d), 0}, 0.3f));
                break;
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
