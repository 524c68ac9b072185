// The back key (Escape, or the phone's back gesture) on a screen where it
// means "go to another scene": the map goes back to the title.
#pragma once

#include <string>

#include "engine/engine.h"

namespace game {

class BackKey : public eng::Behaviour<BackKey> {
public:
    std::string scene;  // what the back key loads

    void Wiring(eng::WiringCheck& w) const override { w.NeedsSet("scene", !scene.empty()); }
    void Update() override {
        auto& in = GetInput();
        if (!in.backThisFrame() || scene.empty()) return;
        in.UseBack();
        engine().LoadScene(scene);
    }
};

}  // namespace game
