/*
 * Turns an accepted tap on a tile into the chosen strip; StartBox calls Choose directly, while
 * canselect is still false, so the opening choice skips the check that taps go through.
 */
#include "board/selector.h"

#include "board/grid_gen.h"
#include "board/slot_tracker.h"

namespace game {

void Selector::Start() { thespinner = scene().Find("Reels"); }

void Selector::OnPressed() {
    auto* spinner = thespinner ? thespinner->Get<SpinFlags>() : nullptr;
    if (!spinner || !spinner->canselect) return;
    Choose();
}

void Selector::Choose() {
    auto& s = scene();
    // Looked up before the new frame is made, so the search cannot pick up the new one.
    if (auto* old = s.Find("selector(Clone)")) s.Destroy(*old);
    eng::GameObject* frame = nullptr;
    if (auto* tmpl = s.LoadTemplate("selector")) frame = &s.Instantiate(*tmpl, {0, 0, 0});
    eng::GameObject* reelset = s.Find("Reels");

    auto* rec = gameObject().Get<SlotTracker>();
    int c = rec->myindexxis, r = rec->myindexyis;
    eng::Vec3 p = gameObject().position();
    float left = GridGen::gridstartxother;
    float right = GridGen::gridstartxother + GridGen::sizexother - 1;
    int first = c - 1;
    eng::Vec3 centre{p.x, p.y, 0};
    // Edge tiles shift the strip inwards to keep its columns on the board: with eight columns,
    // column 0 gives 0 to 2 and column 7 gives 5 to 7.
    if (p.x == left) {
        centre = {p.x + 1, p.y, 0};
        first = c;
    } else if (p.x == right) {
        centre = {p.x - 1, p.y, 0};
        first = c - 2;
    }
    if (frame) frame->SetPosition(centre);
    if (reelset) reelset->SetPosition(centre);
    selectedxindex1 = first, selectedyindex1 = r;
    selectedxindex2 = first + 1, selectedyindex2 = r;
    selectedxindex3 = first + 2, selectedyindex3 = r;
}

}  // namespace game
