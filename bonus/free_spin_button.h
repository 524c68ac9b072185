// The dice board's roll button: one press per dice game starts the roll.
#pragma once

#include "engine/engine.h"

namespace game {

class FreeSpinButton : public eng::Behaviour<FreeSpinButton> {
public:
    bool canroll = false;                           // the button accepts a press
    const eng::Sprite* btnina = nullptr;            // the button's spent look
    eng::GameObject* freespincontroller = nullptr;  // carries FreeSpinBonus
    eng::GameObject* gridgen = nullptr;             // carries GridGen

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override { canroll = true; }
    void OnPressed() override;
    void RemapRefs(const eng::CloneMap& m) override {
        m.Fix(freespincontroller);
        m.Fix(gridgen);
    }
};

}  // namespace game
