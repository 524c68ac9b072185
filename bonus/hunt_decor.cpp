#include "bonus/hunt_decor.h"

#include "bonus/credit_bonus.h"

namespace game {

void HuntHint::LateUpdate() {
    auto* text = gameObject().Get<eng::TextMesh>();
    if (!text) return;
    auto* hunt = thecreditbonuscontroller ? thecreditbonuscontroller->Get<CreditBonus>() : nullptr;
    const eng::SpriteRenderer* back =
        hunt && hunt->huntbackground ? hunt->huntbackground->Get<eng::SpriteRenderer>() : nullptr;
    text->visible = back && back->visible && !hunt->onewasclicked;
}

}  // namespace game
