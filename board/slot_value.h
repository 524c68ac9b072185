// The points a tile pays when it is cleared.
#pragma once

#include "engine/engine.h"

namespace game {

class SlotValue : public eng::Behaviour<SlotValue> {
public:
    int myscoreisvalue = 0;
    void Start() override { myscoreisvalue = 0; }
};

}  // namespace game
