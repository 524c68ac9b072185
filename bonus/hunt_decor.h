// Decoration of the treasure hunt that follows the hunt's own state, so the
// game's rules stay in CreditBonus and CreditBonusBox:
// - HuntHint, on a text mesh: shows while the hunt waits for its pick.
// - OpenedChest, on a sprite child of a box: an opened, dimmed chest that
//   stands in for the box once the box has lost its cover and shows its value
//   (the boxes the player did not pick).
#pragma once

#include "engine/engine.h"

namespace game {

class HuntHint : public eng::Behaviour<HuntHint> {
public:
    eng::GameObject* thecreditbonuscontroller = nullptr;  // carries CreditBonus

    void Wiring(eng::WiringCheck& w) const override;
    void LateUpdate() override;
    void RemapRefs(const eng::CloneMap& m) override { m.Fix(thecreditbonuscontroller); }
};

class OpenedChest : public eng::Behaviour<OpenedChest> {
public:
    void LateUpdate() override;
};

}  // namespace game
