// Decoration of the treasure hunt that follows the hunt's own state, so the
// game's rules stay in CreditBonus and CreditBonusBox:
// - HuntHint, on a text mesh: shows while the hunt waits for its pick.
#pragma once

#include "engine/engine.h"

namespace game {

class HuntHint : public eng::Behaviour<HuntHint> {
public:
    eng::GameObject* thecreditbonuscontroller = nullptr;  // carries CreditBonus

    void LateUpdate() override;
    void RemapRefs(const eng::CloneMap& m) override { m.Fix(thecreditbonuscontroller); }
};

}  // namespace game
