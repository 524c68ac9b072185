/*
 * Turns a press into a roll request: it spends canroll, shows the spent look and raises the
 * controller's rolled flag for FreeSpinBonus::Update to take.
 */
#include "bonus/free_spin_button.h"

#include "bonus/free_spin_bonus.h"
#include "shared/board_state.h"

namespace game {

void FreeSpinButton::OnPressed() {
    auto* g = gridgen ? gridgen->Get<BonusHandOff>() : nullptr;
    // Start already sets canroll, so the hand-off test is what refuses presses before a dice game
    // is on.
    if (!canroll || !g || !g->bonusplay || g->bonustype != "dice") return;
    Log("Rolled");
    canroll = false;
    if (auto* sr = gameObject().Get<eng::SpriteRenderer>()) sr->sprite = btnina;
    if (freespincontroller)
        if (auto* c = freespincontroller->Get<FreeSpinBonus>()) c->rolled = true;
}

void FreeSpinButton::Wiring(eng::WiringCheck& w) const {
    w.Needs("btnina", btnina);
    w.Carries<FreeSpinBonus>("freespincontroller", freespincontroller);
    w.Carries<BonusHandOff>("gridgen", gridgen);
}

}  // namespace game
