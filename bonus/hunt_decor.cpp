#include "bonus/hunt_decor.h"

#include "bonus/credit_bonus.h"
#include "bonus/credit_bonus_box.h"

namespace game {

void HuntHint::LateUpdate() {
    auto* text = gameObject().Get<eng::TextMesh>();
    if (!text) return;
    auto* hunt = thecreditbonuscontroller ? thecreditbonuscontroller->Get<CreditBonus>() : nullptr;
    const eng::SpriteRenderer* back =
        hunt && hunt->huntbackground ? hunt->huntbackground->Get<eng::SpriteRenderer>() : nullptr;
    text->visible = back && back->visible && !hunt->onewasclicked;
}

void OpenedChest::LateUpdate() {
    if (!seen_.Holds(scene())) {
        sprite_ = gameObject().Get<eng::SpriteRenderer>();
        auto* owner = gameObject().parent();
        auto* box = owner ? owner->Get<CreditBonusBox>() : nullptr;
        cover_ = box ? box->Cover() : nullptr;
        label_ = box ? box->Label() : nullptr;
    }
    if (!sprite_) return;
    sprite_->visible = cover_ && !cover_->visible && label_ && label_->visible;
}

void HuntHint::Wiring(eng::WiringCheck& w) const {
    w.Carries<CreditBonus>("thecreditbonuscontroller", thecreditbonuscontroller);
}

}  // namespace game
