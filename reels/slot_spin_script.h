// A stand-alone reel set not connected to the board (a decoration): a press
// builds three strips of plain sprites that scroll down and stay where they
// stop.
#pragma once

#include <vector>

#include "engine/engine.h"

namespace game {

class SlotSpinScript : public eng::Behaviour<SlotSpinScript> {
public:
    std::vector<const eng::Sprite*> slotassigner;  // eight sprites
    int speed = 22;
    eng::GameObject* reel1 = nullptr;
    eng::GameObject* reel2 = nullptr;
    eng::GameObject* reel3 = nullptr;
    bool donereel1 = false, donereel2 = false, donereel3 = false;
    float mainreelx = 0, mainreely = 0;

    void Wiring(eng::WiringCheck& w) const override;
    void Update() override;
    void ButtonClicker();
    void RemapRefs(const eng::CloneMap& m) override {
        m.Fix(reel1);
        m.Fix(reel2);
        m.Fix(reel3);
    }
};

}  // namespace game
