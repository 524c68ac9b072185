/*
 * Runs a hunt as a deal, a pick and a clean-up. SetBoxValues hands out values drawn from a copy of
 * the pool and opens the boxes to taps; CreditBonusBox::OnPressed then records the pick in this
 * object's public state and calls NoteClicked. The next Update turns that note into
 * clickedonesvalue and the reveal of the other boxes. ClearTreasureHunt hides the boxes and the
 * backdrop again, as Start left them, so another deal can follow.
 */
#include "bonus/credit_bonus.h"

#include <algorithm>
#include <string>

#include "bonus/credit_bonus_box.h"

namespace game {

namespace {

// The index must lie within the list; a null entry or an object without the component gives null,
// which the callers skip.
CreditBonusBox* BoxAt(const std::vector<eng::GameObject*>& boxes, int i) {
    return boxes[static_cast<size_t>(i)] ? boxes[static_cast<size_t>(i)]->Get<CreditBonusBox>() : nullptr;
}

}  // namespace

// A negative numberboxes counts as 0, and 7 with five boxes in the scene counts as 5, so loops up
// to this bound can index theboxes directly.
int CreditBonus::BoxesInPlay() const { return std::clamp(numberboxes, 0, static_cast<int>(theboxes.size())); }

// With five boxes in play and a pool of three prizes this is 3: the last two boxes get no value
// and are not shown.
int CreditBonus::BoxesDealt() const { return std::min(BoxesInPlay(), static_cast<int>(pool.size())); }

void CreditBonus::RemapRefs(const eng::CloneMap& m) {
    for (auto*& b : theboxes) m.Fix(b);
    m.Fix(huntbackground);
    m.Fix(whichonewasclicked);
}

void CreditBonus::SetBackground(bool shown) {
    if (!huntbackground) return;
    if (auto* sr = huntbackground->Get<eng::SpriteRenderer>()) sr->visible = shown;
    // The backdrop takes the taps that miss a box, so none reaches the board below.
    if (auto* a = huntbackground->Get<eng::BoxArea>()) a->enabled = shown;
}

void CreditBonus::Start() {
    boxvalues.clear();
    onewasclicked = false;
    wearereadytoplayagain = false;
    for (int i = 0; i < BoxesInPlay(); ++i) {
        auto* box = BoxAt(theboxes, i);
        if (!box) continue;
        if (auto* c = box->Cover()) c->visible = false;
        if (auto* a = box->Tap()) a->enabled = false;
        if (auto* l = box->Label()) {
            l->visible = false;
            l->color = eng::Color::White();
        }
    }
    SetBackground(false);
}

void CreditBonus::Update() {
    if (!revealpending_) return;
    revealpending_ = false;
    if (!whichonewasclicked) return;
    if (auto* picked = whichonewasclicked->Get<CreditBonusBox>()) clickedonesvalue = picked->thisboxvalue;
    for (int i = 0; i < BoxesDealt(); ++i) {
        // The picked box keeps its cover and the label that OnPressed is raising; the others swap
        // cover for label.
        if (theboxes[static_cast<size_t>(i)] == whichonewasclicked) continue;
        auto* box = BoxAt(theboxes, i);
        if (!box) continue;
        if (auto* c = box->Cover()) c->visible = false;
        if (auto* l = box->Label()) l->visible = true;
    }
}

eng::Routine CreditBonus::SetBoxValues() {
    onewasclicked = false;
    wearereadytoplayagain = false;
    revealpending_ = false;
    SetBackground(true);
    // The draws shrink this copy, so pool keeps the size that BoxesDealt reads on each pass and is
    // whole for the next deal.
    boxvalues = pool;
    // More boxes than prizes: only as many boxes as the pool holds are dealt.
    for (int i = 0; i < BoxesDealt() && !boxvalues.empty(); ++i) {
        int index = Rand().RangeInt(0, static_cast<int>(boxvalues.size()));
        auto* box = BoxAt(theboxes, i);
        if (box) {
            if (auto* c = box->Cover()) c->visible = true;
            if (auto* a = box->Tap()) a->enabled = true;
            box->thisboxvalue = boxvalues[static_cast<size_t>(index)];
            if (auto* l = box->Label()) {
                l->text = std::to_string(box->thisboxvalue);
                l->visible = false;
                l->gameObject().localScale = {1, 1, 1};
                l->color = eng::Color::White();
            }
            // A label raised by an earlier pick goes back over its box.
            box->ResetLabelPlace();
        }
        // Taking out the drawn entry keeps it from being dealt twice. A missing box uses up a
        // prize too.
        boxvalues.erase(boxvalues.begin() + index);
    }
    boxvalues.clear();
    co_await eng::NextFrame();
}

eng::Routine CreditBonus::ClearTreasureHunt() {
    for (int i = 0; i < BoxesInPlay(); ++i) {
        auto* box = BoxAt(theboxes, i);
        if (!box) continue;
        if (auto* an = box->Anim()) {
            an->SetBool("openit", false);
            an->SetBool("closeit", true);
        }
        if (auto* l = box->Label()) {
            l->color = eng::Color::White();
            l->visible = false;
        }
        if (auto* c = box->Cover()) c->visible = false;
        if (auto* a = box->Tap()) a->enabled = false;
    }
    SetBackground(false);
    onewasclicked = false;
    // A pick not yet revealed is dropped here, or the next Update would show labels again after
    // the clear.
    revealpending_ = false;
    co_await eng::NextFrame();
}

void CreditBonus::Wiring(eng::WiringCheck& w) const {
    w.EachCarries<CreditBonusBox>("theboxes", theboxes);
    w.Needs("huntbackground", huntbackground);
}

}  // namespace game
