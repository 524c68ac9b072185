/*
 * Handles the tap on a box: it opens the box, lifts its value label and records the pick in the
 * CreditBonus controller, whose next Update reveals the rest. Awake notes the label's place before
 * a pick can move it, so that ResetLabelPlace can undo the lift at the next deal.
 */
#include "bonus/credit_bonus_box.h"

#include "bonus/credit_bonus.h"

namespace game {

eng::TextMesh* CreditBonusBox::Label() const {
    for (auto* ch : gameObject().children())
        if (auto* t = ch->GetInChildren<eng::TextMesh>(true)) return t;
    return nullptr;
}

void CreditBonusBox::Awake() {
    if (auto* l = Label()) {
        labelhome_ = l->gameObject().localPosition;
        haslabelhome_ = true;
    }
}

void CreditBonusBox::Start() {
    eng::InitTweens({.recycle = false, .safeMode = true, .logLevel = 1});
    if (!haslabelhome_) Awake();
}

void CreditBonusBox::ResetLabelPlace() const {
    if (auto* l = Label(); l && haslabelhome_) l->gameObject().localPosition = labelhome_;
}

void CreditBonusBox::OnPressed() {
    auto* ctl = thecreditbonuscontroller ? thecreditbonuscontroller->Get<CreditBonus>() : nullptr;
    // The tap areas stay on until ClearTreasureHunt, so this flag is what refuses a second pick.
    if (!ctl || ctl->onewasclicked) return;
    if (auto* an = Anim()) {
        an->SetBool("closeit", false);
        an->SetBool("openit", true);
    }
    ctl->whichonewasclicked = &gameObject();
    if (auto* l = Label()) {
        l->color = eng::Color::Black();
        l->visible = true;
        eng::Vec3 p = gameObject().position();
        // The target is worked out from the box's world position: a box at (2, 1, 0) sends its
        // label to (2, 1.4, -0.01).
        eng::Move(l->gameObject(), {p.x, p.y + 0.4f, p.z - 0.01f}, 0.3f);
        eng::ScaleTo(l->gameObject(), 1.5f, 0.3f);
    }
    ctl->wearereadytoplayagain = true;
    ctl->onewasclicked = true;
    ctl->NoteClicked();
}

void CreditBonusBox::Wiring(eng::WiringCheck& w) const {
    w.Carries<CreditBonus>("thecreditbonuscontroller", thecreditbonuscontroller);
}

}  // namespace game
