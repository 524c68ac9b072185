// Refill: new random tiles for the empty cells, row by row from the bottom;
// then the next match pass.
#include "board/grid_gen.h"

namespace game {

eng::Routine GridGen::FillEmpty() {
    Log("Filling");
    isfilled = 0;
    SetSpinButton(false);
    bool animated = startnomatches;
    std::vector<eng::TweenRef> droppers;

    for (int j = sizey - 1; j >= 0; --j) {
        playonce = false;
        // The board keeps still while a row is made (the waits come after it).
        const eng::Affine toBoard = gameObject().WorldMatrix().Inverse();
        for (int c = 0; c < sizex; ++c) {
            if (grid[j][c]) continue;
            int k = DrawKind(Rand(), kindweights);
            eng::Vec3 cell{gridstartx + c, gridstarty - j, 1};
            if (!animated) {
                MakeTile(k, j, c, cell, false, toBoard);
            } else {
                auto& tile = MakeTile(k, j, c, {cell.x, cell.y + 3, 1}, true, toBoard);
                droppers.push_back(eng::MoveBy(tile, {0, -3, 0}, 0.2f));
            }
        }
        for (auto& t : droppers) {
            co_await t;
            if (animated && !playonce) {
                if (droppers.size() > 2) {
                    if (largedrop) largedrop->PlayOneShot(largerdrop);
                } else if (itemdrop) {
                    itemdrop->PlayOneShot(dropdownsound);
                }
                playonce = true;
            }
        }
        droppers.clear();
    }

    isfilled = 1;
    if (auto* sel = scene().Find("selector(Clone)"))
        if (auto* sr = sel->Get<eng::SpriteRenderer>()) sr->visible = true;
    co_await StartRoutine(MatchCheck());
}

}  // namespace game
