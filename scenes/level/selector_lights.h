// The chosen strip's frame, made unmistakable: chase lights around it that
// light in turn and a glow that breathes, shown whenever the frame is.
#pragma once

#include "engine/engine.h"

namespace game {

class SelectorLights : public eng::Behaviour<SelectorLights> {
public:
    const eng::Sprite* lightsA = nullptr;  // the two sets of bulbs, lit in turn
    const eng::Sprite* lightsB = nullptr;

    void Wiring(eng::WiringCheck& w) const override;
    void Start() override;
    void Update() override;

private:
    eng::GameObject* lights_ = nullptr;
};

}  // namespace game
