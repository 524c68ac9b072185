// The level's opening: the objective panel drops in, stays 1.5 s, leaves, and
// the board is handed to the player with a first strip already chosen.
#include "board/grid_gen.h"
#include "board/selector.h"

namespace game {

eng::Routine GridGen::StartBox() {
    auto* spinner = reels ? reels->Get<SpinFlags>() : nullptr;
    if (spinner) spinner->canselect = false;
    SetSpinButton(false);
    std::weak_ptr<eng::GameObject> selector;
    if (auto* sel = scene().Find("selector(Clone)")) {
        selector = sel->weak();
        if (auto* sr = sel->Get<eng::SpriteRenderer>()) sr->visible = false;
    }
    co_await eng::Seconds(0.5);

    if (objectivebox) co_await eng::Move(*objectivebox, {0, 0, -6.56f}, 0.5f);
    co_await eng::Seconds(1.5);
    if (objectivebox) co_await eng::Move(*objectivebox, {0, -15, -6.56f}, 0.5f);

    if (objectivebox) {
        if (auto* sr = objectivebox->GetInChildren<eng::SpriteRenderer>(true)) sr->visible = false;
        if (auto* tm = objectivebox->GetInChildren<eng::TextMesh>(true)) tm->visible = false;
    }
    SetSpinButton(true);
    if (auto sel = selector.lock(); sel && !sel->IsDestroyed())
        if (auto* sr = sel->Get<eng::SpriteRenderer>()) sr->visible = true;

    // The first strip is chosen for the player, as a tap on the middle tile
    // of the bottom row would choose it, so the first spin always has one.
    if (sizey > 0 && sizex > 0)
        if (auto* tile = grid[sizey - 1][sizex / 2])
            if (auto* s = tile->Get<Selector>()) s->Choose();
    if (spinner) spinner->canselect = true;
    co_await eng::NextFrame();
}

}  // namespace game
