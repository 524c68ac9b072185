// The dice board's two numbers, never confused: the roll's total reads
// "ROLL" beside it, and the award shows as "+3 FREE SPINS" once the marker
// has landed, until the board closes.
#pragma once

#include "engine/engine.h"

namespace game {

class FreeSpinBonus;

class DiceCaptions : public eng::Behaviour<DiceCaptions> {
public:
    FreeSpinBonus* dice = nullptr;
    eng::TextMesh* total = nullptr;  // the board's own total text
    eng::TextMesh* roll = nullptr;   // "ROLL", beside the total
    eng::TextMesh* award = nullptr;  // "+N FREE SPINS"

    void Wiring(eng::WiringCheck& w) const override;
    void LateUpdate() override;

private:
    bool playing_ = false;
    int before_ = 0;
};

// Adds the captions to the dice board `diceGame` (carries FreeSpinBonus),
// whose total text is `total`.
void AddDiceCaptions(eng::Scene& s, eng::GameObject& diceGame, eng::TextMesh& total);

}  // namespace game
