// The points a tile pays when it is cleared: 0 when the tile is made, raised
// by the match scan and the prize wheel, carried off by the tile's coin.
#pragma once

#include "engine/engine.h"

namespace game {

class SlotValue : public eng::Behaviour<SlotValue> {
public:
    int myscoreisvalue = 0;
};

}  // namespace game
