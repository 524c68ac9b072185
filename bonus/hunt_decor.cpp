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
    auto* sprite = gameObject().Get<eng::SpriteRenderer>();
    if (!sprite) return;
    auto* owner = gameObject().parent();
    auto* box = owner ? owner->Get<CreditBonusBox>() : nullptr;
    const eng::SpriteRenderer* cover = box ? box->Cover() : nullptr;
    const eng::TextMesh* label = box ? box->Label() : nullptr;
    sprite->visible = cover && !cover->visible && label && label->visible;
}

void HuntHint::Wiring(eng::WiringCheck& w) const {
    w.Carries<CreditBonus>("thecreditbonuscontroller", thecreditbonuscontroller);
}

}  // namespace game
