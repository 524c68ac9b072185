/*
 * Derives the visibility of the hint and of the opened chests from the hunt's state on each
 * LateUpdate, storing no game state of its own.
 */
#include "bonus/hunt_decor.h"

#include "bonus/credit_bonus.h"
#include "bonus/credit_bonus_box.h"

namespace game {

void HuntHint::LateUpdate() {
    auto* text = text_.Of(&gameObject());
    if (!text) return;
    auto* hunt = hunt_.Of(thecreditbonuscontroller);
    const eng::SpriteRenderer* back = hunt ? back_.Of(hunt->huntbackground) : nullptr;
    // A non-null back implies a non-null hunt, so the last test can read through it; with either
    // missing the hint is hidden.
    text->visible = back && back->visible && !hunt->onewasclicked;
}

void OpenedChest::LateUpdate() {
    // The kept pointers are raw, so this check must come before they are read.
    if (!seen_.Holds(scene())) {
        sprite_ = gameObject().Get<eng::SpriteRenderer>();
        auto* owner = gameObject().parent();
        auto* box = owner ? owner->Get<CreditBonusBox>() : nullptr;
        cover_ = box ? box->Cover() : nullptr;
        label_ = box ? box->Label() : nullptr;
    }
    if (!sprite_) return;
    // The picked box keeps its cover, so its chest stays hidden.
    sprite_->visible = cover_ && !cover_->visible && label_ && label_->visible;
}

void HuntHint::Wiring(eng::WiringCheck& w) const {
    w.Carries<CreditBonus>("thecreditbonuscontroller", thecreditbonuscontroller);
}

}  // namespace game
