// A praise text that grows from a tiny scale and removes itself once both its
// x and y scale have passed 0.009.
#pragma once

#include "engine/engine.h"

namespace game {

class WinTextScaler : public eng::Behaviour<WinTextScaler> {
public:
    eng::TweenRef texttween;
    void Start() override;
    void Update() override;
};

}  // namespace game
